#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai_bridge/settings_error.hpp"

namespace ai_bridge {

enum class AssistantKind : std::uint8_t { ClaudeDesktop = 0, Codex = 1 };

struct AssistantConfigDirs {
    std::filesystem::path app_support;  // ${XDG_CONFIG_HOME:-~/.config}
    std::filesystem::path codex_home;   // $CODEX_HOME when absolute, else ~/.codex
};

// Nothing when the home folder cannot be found.
std::optional<AssistantConfigDirs> assistant_config_dirs();

// The candidate settings files of an assistant, in the order they are handled.
std::vector<std::filesystem::path> assistant_config_paths(AssistantKind kind,
                                                          const AssistantConfigDirs& dirs);

inline constexpr std::size_t max_settings_file = 4 * 1024 * 1024;

// The whole file; nothing when it does not exist; "the file is too large" above 4 MiB.
std::expected<std::optional<std::string>, SettingsError> read_settings_file(
    const std::filesystem::path& path);

// The file a settings file names: a link (kept with the user's dotfiles) is followed, but only
// out of folders that no other user can change; otherwise the first such folder is refused.
std::expected<std::filesystem::path, SettingsError> settings_file_target(const std::filesystem::path& path);

// Puts the entry into the file (a missing file counts as empty). When the text changes, the old
// file is kept as "{file name}.{entry}.bak" (with its mode) and the new text is written to
// ".{file name}.{entry}.tmp", given the file's mode and renamed over it. Nothing is written when
// another user could change the executable or a folder on its way (`program_others_can_change`).
std::expected<void, SettingsError> write_settings_file(const std::filesystem::path& path, AssistantKind kind,
                                                       std::string_view entry,
                                                       const std::filesystem::path& executable);

// Writes the new text over the file (its folder made when missing): the old text, when there was
// one, is kept as "{file name}.{entry}.bak" with the file's mode, and the new text goes to
// ".{file name}.{entry}.tmp", given that mode and renamed over the file.
std::expected<void, SettingsError> replace_settings_file(const std::filesystem::path& target,
                                                         const std::optional<std::string>& current,
                                                         std::string_view text, std::string_view entry);

// The assistant's editor: the entry set to the executable, or taken out without one; nothing
// when the text would not change.
std::expected<std::optional<std::string>, SettingsError> edit_settings_text(
    AssistantKind kind, std::optional<std::string_view> current, std::string_view entry,
    const std::optional<std::filesystem::path>& executable);

enum class SetupState : std::uint8_t {
    NotFound,  // none of the assistant's settings folders exists
    NotSetUp,
    SetUp,
    SetUpElsewhere,  // for this application in another folder
    Unreadable,
};

struct AssistantStatus {
    AssistantKind kind;
    SetupState state;

    friend bool operator==(const AssistantStatus&, const AssistantStatus&) = default;
};

AssistantStatus assistant_setup_status(AssistantKind kind, const AssistantConfigDirs& dirs,
                                       std::string_view entry, const std::filesystem::path& executable);

}  // namespace ai_bridge
