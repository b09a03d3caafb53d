#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ai_bridge/settings_error.hpp"

namespace ai_bridge {

// Sets "mcpServers.<entry>" to {"command": path, "args": ["--mcp"]}, or removes it when no path is
// given. Nothing when the text would not change; other servers and keys are kept in their order.
std::expected<std::optional<std::string>, SettingsError> edit_claude_config(
    std::optional<std::string_view> current, std::string_view entry,
    const std::optional<std::filesystem::path>& executable);

// The "command" of the entry, when the text has one.
std::expected<std::optional<std::string>, SettingsError> claude_entry_command(std::string_view text,
                                                                              std::string_view entry);

}  // namespace ai_bridge
