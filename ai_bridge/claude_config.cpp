#include "ai_bridge/claude_config.hpp"

#include "base/json_parse.hpp"
#include "base/json_write.hpp"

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

}  // namespace

std::expected<std::optional<std::string>, SettingsError> edit_claude_config(
    std::optional<std::string_view> current, std::string_view entry,
    const std::optional<std::filesystem::path>& executable) {
    auto settings = parse_settings(current);
    if (!settings) return std::unexpected(settings.error());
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
    auto settings = parse_settings(text);
    if (!settings) return std::unexpected(settings.error());
    const json::Value* servers = settings->find(servers_key);
    if (servers == nullptr) return std::nullopt;
    if (!servers->is_object()) return std::unexpected(SettingsError::not_an_object(std::string(servers_key)));
    const json::Value* server = servers->find(entry);
    if (server == nullptr) return std::nullopt;
    const json::Value* command = server->is_object() ? server->find("command") : nullptr;
    if (command == nullptr || !command->is_string()) return std::string();
    return std::string(command->as_string());
}

}  // namespace ai_bridge
