#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The user's documents folder: XDG_DOCUMENTS_DIR of "user-dirs.dirs" in the configuration folder, else
// "Documents" in the home folder, else the temporary folder. Not created.
std::filesystem::path documents_dir();

// The documents folder for a save panel to start in, created 0700 when missing, so the first save on a
// fresh account has somewhere to go; the home folder when it cannot be created.
std::filesystem::path ready_documents_dir();

// The value of XDG_DOCUMENTS_DIR in the text of a "user-dirs.dirs" file: "$HOME/…" or an absolute path;
// none when absent or of another form.
std::optional<std::filesystem::path> documents_dir_entry(std::string_view user_dirs,
                                                         const std::filesystem::path& home);

}  // namespace platform
