#pragma once

#include <expected>
#include <filesystem>
#include <optional>

#include "ai_bridge/settings_error.hpp"

// The folders an assistant's settings live in: what another user could change there, the
// assistant would run as this user.
namespace ai_bridge {

// Makes the folder and its missing parents with mode 0700 whatever the umask; folders that
// exist keep their mode.
std::expected<void, SettingsError> make_private_folders(const std::filesystem::path& folder);

// The first folder, from this one up to the root, that another user could change: owned by
// someone else than this user or root, or writable by group or others without the sticky bit.
// The folders are looked at as named, then with every link resolved. Nothing when there is none.
std::optional<std::filesystem::path> folder_others_can_change(const std::filesystem::path& folder);

// The program an assistant is told to run, or the first folder on its way, when another user could
// change it: owned by someone else than this user or root, or writable by group or others (a folder
// as above). The program is looked at where its links lead. Nothing when it is safe to name.
std::optional<std::filesystem::path> program_others_can_change(const std::filesystem::path& program);

// Both: the folder made, then refused when another user could change it.
std::expected<void, SettingsError> prepare_private_folder(const std::filesystem::path& folder);

}  // namespace ai_bridge
