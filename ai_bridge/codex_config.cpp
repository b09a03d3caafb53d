#include "ai_bridge/codex_config.hpp"

#include <fmt/format.h>

#include <sstream>
#include <vector>

#include "ai_bridge/toml_layout.hpp"
#include "ai_bridge/toml_scan.hpp"
#include "base/try.hpp"

#include <toml++/toml.h>

namespace ai_bridge {

namespace {

constexpr std::string_view servers_key = "mcp_servers";

std::expected<toml::table, SettingsError> parse_toml(std::string_view text) {
    // The packaged toml++ reports parse errors by throwing; they end here.
    try {
        return toml::parse(text);
    } catch (const toml::parse_error& error) {
        return std::unexpected(
            SettingsError::invalid_toml(fmt::format("{} at line {} column {}", error.description(),
                                                    error.source().begin.line, error.source().begin.column)));
    }
}

// The entry's table, or nothing; an error when "mcp_servers" is there and not a table.
std::expected<const toml::node*, SettingsError> find_entry(const toml::table& root, std::string_view entry) {
    const toml::node* servers = root.get(servers_key);
    if (servers == nullptr) return nullptr;
    if (!servers->is_table()) return std::unexpected(SettingsError::not_a_table(std::string(servers_key)));
    return servers->as_table()->get(entry);
}

bool entry_is(const toml::node* node, const std::filesystem::path& executable) {
    const toml::table* table = node != nullptr ? node->as_table() : nullptr;
    if (table == nullptr || table->size() != 3) return false;
    const auto command = (*table)["command"].value<std::string>();
    const toml::array* args = (*table)["args"].as_array();
    const auto timeout = (*table)["tool_timeout_sec"].value<std::int64_t>();
    return command == executable.string() && args != nullptr && args->size() == 1 &&
           (*args)[0].value<std::string>() == "--mcp" && timeout == codex_tool_timeout_sec;
}

std::string entry_table(std::string_view entry, const std::filesystem::path& executable,
                        std::string_view newline) {
    return fmt::format("[{}.{}]{}command = {}{}args = [\"--mcp\"]{}tool_timeout_sec = {}{}", servers_key,
                       toml_layout::key_part(entry), newline, toml_layout::basic_string(executable.string()),
                       newline, newline, codex_tool_timeout_sec, newline);
}

// The settings without the entry (and without "mcp_servers" when nothing else is in it).
toml::table without_entry(toml::table root, std::string_view entry) {
    if (toml::table* servers = root[servers_key].as_table()) {
        servers->erase(entry);
        if (servers->empty()) root.erase(servers_key);
    }
    return root;
}

bool belongs_to_entry(const toml_layout::Header& header, std::string_view entry) {
    return header.key.size() >= 2 && header.key[0] == servers_key && header.key[1] == entry;
}

bool ends_with_blank_line(std::string_view text) {
    return text.empty() || text.ends_with("\n\n") || text.ends_with("\n\r\n");
}

// The edit, on text whose entry (if any) is written as tables of its own.
std::string rewrite(std::string_view text, std::string_view entry,
                    const std::optional<std::filesystem::path>& executable) {
    const std::string_view newline = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    const auto headers = toml_layout::find_headers(text);

    // Cut out the entry's tables; a removed one takes the blank lines before it when a blank line
    // follows, so no gap is left.
    std::string out;
    std::optional<std::size_t> first_cut;
    std::optional<std::size_t> after_servers;  // where the last mcp_servers table ends, in `out`
    std::size_t copied = 0;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const auto& header = headers[i];
        const std::size_t end = toml_layout::section_end(text, headers, i);
        if (!belongs_to_entry(header, entry)) {
            if (!header.key.empty() && header.key[0] == servers_key) {
                out.append(text.substr(copied, end - copied));
                copied = end;
                after_servers = out.size();
            }
            continue;
        }
        out.append(text.substr(copied, header.begin - copied));
        copied = end;
        const std::string_view rest = text.substr(end);
        if (!executable && (rest.empty() || rest.starts_with("\n") || rest.starts_with("\r\n"))) {
            while (ends_with_blank_line(out) && !out.empty()) {
                out.erase(out.size() - (out.ends_with("\r\n") ? 2 : 1));
            }
        }
        if (!first_cut) first_cut = out.size();
    }
    out.append(text.substr(copied));
    if (!executable) return out;

    const std::string table = entry_table(entry, *executable, newline);
    // In the place of the old table, the spacing around it stays as it was.
    if (first_cut) return out.substr(0, *first_cut) + table + out.substr(*first_cut);
    const std::size_t at = after_servers.value_or(out.size());
    std::string before = out.substr(0, at);
    std::string after = out.substr(at);
    if (!before.empty() && !before.ends_with('\n')) before.append(newline);
    if (!ends_with_blank_line(before)) before.append(newline);
    if (!after.empty() && !after.starts_with("\n") && !after.starts_with("\r\n")) after.insert(0, newline);
    return before + table + after;
}

}  // namespace

std::expected<std::optional<std::string>, SettingsError> edit_codex_config(
    std::optional<std::string_view> current, std::string_view entry,
    const std::optional<std::filesystem::path>& executable) {
    if (!current) {
        if (!executable) return std::nullopt;
        return entry_table(entry, *executable, "\n");
    }
    BASE_TRY_INTO(root, parse_toml(*current));
    BASE_TRY_INTO(present, find_entry(*root, entry));
    if (executable ? entry_is(*present, *executable) : *present == nullptr) return std::nullopt;

    std::string edited = rewrite(*current, entry, executable);

    // Our small editor knows tables written as headers; an entry written any other way (inline,
    // dotted keys) would come out wrong, so the result is checked before it is offered: the entry
    // as wanted, and everything else as it was.
    auto check = parse_toml(edited);
    if (!check)
        return std::unexpected(SettingsError::unsupported_layout(fmt::format("{}.{}", servers_key, entry)));
    auto now = find_entry(*check, entry);
    const bool right = now && (executable ? entry_is(*now, *executable) : *now == nullptr) &&
                       without_entry(std::move(*check), entry) == without_entry(std::move(*root), entry);
    if (!right)
        return std::unexpected(SettingsError::unsupported_layout(fmt::format("{}.{}", servers_key, entry)));
    return edited;
}

std::expected<std::optional<std::string>, SettingsError> codex_entry_command(std::string_view text,
                                                                             std::string_view entry) {
    if (auto scanned = toml_scan::entry_command(text, servers_key, entry)) return *scanned;
    // Past the plain layouts, and for what is wrong with a file, the parser decides.
    BASE_TRY_INTO(root, parse_toml(text));
    BASE_TRY_INTO(present, find_entry(*root, entry));
    if (*present == nullptr) return std::nullopt;
    const toml::table* table = (*present)->as_table();
    const auto command = table != nullptr ? (*table)["command"].value<std::string>() : std::nullopt;
    return command.value_or(std::string());
}

}  // namespace ai_bridge
