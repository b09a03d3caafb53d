#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ai_bridge/settings_error.hpp"

namespace ai_bridge {

// Long enough for a change to wait for the user's approval in the app.
inline constexpr std::int64_t codex_tool_timeout_sec = 300;

// Sets the table "mcp_servers.<entry>" (command, args ["--mcp"], tool_timeout_sec) or removes it
// when no path is given, leaving every other byte of the file as it was. Nothing when the text
// would not change; given no text, a file holding only that table.
std::expected<std::optional<std::string>, SettingsError> edit_codex_config(
    std::optional<std::string_view> current, std::string_view entry,
    const std::optional<std::filesystem::path>& executable);

// The "command" of the entry, when the text has one.
std::expected<std::optional<std::string>, SettingsError> codex_entry_command(std::string_view text,
                                                                             std::string_view entry);

}  // namespace ai_bridge
