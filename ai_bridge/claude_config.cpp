#include "ai_bridge/claude_config.hpp"

#include "base/json_parse.hpp"
#include "base/json_parse_part.hpp"
#include "base/json_write.hpp"
#include "base/try.hpp"

namespace ai_bridge {

namespace json = base::json;

namespace {

constexpr std::string_view servers_key = "mcpServers";

bool blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::expected<json::Value, SettingsError> parse_settings(std::optional<std::string_view> text) {
    if (!text || blank(*text)) return json::Value::object();
    auto parsed = json::parse(*text);
    if (!parsed) return std::unexpected(SettingsError::invalid_json(parsed.error().to_string()));
    if (!parsed->value.is_object()) return std::unexpected(SettingsError::invalid_json("not an object"));
    return std::move(parsed->value);
}

json::Value server_entry(const std::filesystem::path& executable) {
    json::Value args = json::Value::array();
    args.push_back("--mcp");
    json::Value entry = json::Value::object();
    entry.insert("command", executable.string());
    entry.insert("args", std::move(args));
    return entry;
}

// The entry's "command"; empty when it has none that is a string.
std::string command_of(const json::Value& server) {
    const json::Value* command = server.is_object() ? server.find("command") : nullptr;
    if (command == nullptr || !command->is_string()) return std::string();
    return std::string(command->as_string());
}

// Walks the two outer objects of a settings text itself and parses only the values inside them one
// at a time, so a large file never becomes one tree. It accepts just what the full parse accepts,
// and a repeated key counts with its last value, as there. Nothing when the text is not plain
// settings (invalid, not an object, "mcpServers" not an object): the caller asks the full parse.
class EntryScan {
  public:
    EntryScan(std::string_view text, std::string_view entry) : text_(text), entry_(entry), parts_(text) {}

    std::optional<std::optional<std::string>> run() {
        skip_space();
        if (at_ == text_.size()) return std::optional<std::string>();
        std::optional<std::string> command;
        bool servers_usable = true;
        const bool read = members([&](std::string_view key) {
            if (key != servers_key) return skip_value(1);
            if (!looking_at('{')) {
                servers_usable = false;
                return skip_value(1);
            }
            command.reset();
            servers_usable = true;
            return members([&](std::string_view name) {
                if (name != entry_) return skip_value(2);
                auto server = parts_.part(at_, 2);
                if (!server) return false;
                at_ = server->end;
                command = command_of(server->value);
                return true;
            });
        });
        skip_space();
        if (!read || at_ != text_.size() || !servers_usable) return std::nullopt;
        return command;
    }

  private:
    std::string_view text_;
    std::string_view entry_;
    json::PartParser parts_;
    std::size_t at_ = 0;
    std::string key_;

    void skip_space() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }

    bool looking_at(char c) {
        skip_space();
        return at_ < text_.size() && text_[at_] == c;
    }

    bool skip_value(std::size_t depth) {
        auto end = parts_.skip(at_, depth);
        if (!end) return false;
        at_ = *end;
        return true;
    }

    // The object at `at_`, its members handed one at a time to `member`, which reads the value
    // after the colon.
    template <typename Member>
    bool members(Member&& member) {
        if (!looking_at('{')) return false;
        ++at_;
        if (looking_at('}')) {
            ++at_;
            return true;
        }
        while (true) {
            if (!looking_at('"')) return false;
            auto key_end = parts_.string(at_, key_);
            if (!key_end) return false;
            at_ = *key_end;
            if (!looking_at(':')) return false;
            ++at_;
            // The key is overwritten by the next one read: callbacks look at it first.
            if (!member(std::string_view(key_))) return false;
            if (looking_at('}')) {
                ++at_;
                return true;
            }
            if (!looking_at(',')) return false;
            ++at_;
            if (looking_at('}')) return false;
        }
    }
};

std::optional<std::optional<std::string>> scan_entry_command(std::string_view text, std::string_view entry) {
    return EntryScan(text, entry).run();
}

}  // namespace

std::expected<std::optional<std::string>, SettingsError> edit_claude_config(
    std::optional<std::string_view> current, std::string_view entry,
    const std::optional<std::filesystem::path>& executable) {
    BASE_TRY_INTO(settings, parse_settings(current));
    json::Value* servers = settings->find(servers_key);
    if (servers != nullptr && !servers->is_object()) {
        return std::unexpected(SettingsError::not_an_object(std::string(servers_key)));
    }
    if (executable) {
        json::Value wanted = server_entry(*executable);
        if (servers != nullptr) {
            if (const json::Value* present = servers->find(entry); present != nullptr && *present == wanted) {
                return std::nullopt;
            }
        } else {
            servers = &settings->insert(servers_key, json::Value::object());
        }
        servers->insert(entry, std::move(wanted));
    } else {
        if (servers == nullptr || servers->find(entry) == nullptr) return std::nullopt;
        // Taking a member out moves the last one into its place; rebuild to keep the order.
        json::Value kept = json::Value::object();
        for (const auto& member : servers->members()) {
            if (member.key() != entry) kept.insert(member.key(), member.value);
        }
        *servers = std::move(kept);
    }
    std::string text = json::write_pretty(*settings);
    text.push_back('\n');
    return text;
}

std::expected<std::optional<std::string>, SettingsError> claude_entry_command(std::string_view text,
                                                                              std::string_view entry) {
    if (auto scanned = scan_entry_command(text, entry)) return *scanned;
    // The scan gave up: the tree tells what is wrong, in the words of a full parse.
    BASE_TRY_INTO(settings, parse_settings(text));
    const json::Value* servers = settings->find(servers_key);
    if (servers == nullptr) return std::nullopt;
    if (!servers->is_object()) return std::unexpected(SettingsError::not_an_object(std::string(servers_key)));
    const json::Value* server = servers->find(entry);
    if (server == nullptr) return std::nullopt;
    return command_of(*server);
}

}  // namespace ai_bridge
