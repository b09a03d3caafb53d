#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/io_error.hpp"

namespace platform {

// HOME when set and not empty, else the user database's entry when not empty.
std::optional<std::filesystem::path> home_dir();

// ${XDG_DATA_HOME:-$HOME/.local/share}, without creating it; none without a home folder.
std::optional<std::filesystem::path> data_home();

// The data home's folder `name`, created 0700 when missing (a failure to create it is left to the
// writers to meet); one of ours that others may write in loses those bits. None without a home
// folder, or when the folder (or the one a link there leads to) belongs to another user, or a link on
// the way is another user's.
std::optional<std::filesystem::path> own_data_home_folder(std::string_view name);

// The data home's org.folvane.Folvane, as `own_data_home_folder` gives it. Every path of the
// application's own files but the downloaded models' is built from this one.
std::optional<std::filesystem::path> data_dir();

// The data folder's "logs".
std::optional<std::filesystem::path> logs_dir();

// The data folder's "recovery", holding one session folder for each running instance.
std::optional<std::filesystem::path> recovery_dir();

// Creates a folder and its missing ancestors, each 0700; existing ones are left as they are.
std::expected<void, base::IoError> create_private_folders(const std::filesystem::path& folder);

}  // namespace platform
