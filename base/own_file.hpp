#pragma once

#include <expected>
#include <filesystem>

#include "base/regular_file.hpp"

namespace base {

// Opens the regular file at `path` for reading without waiting, reached as `open_own_folder` reaches
// a folder: a link on the way or at the file's own name is followed only when the user or root made
// it, so a link another user left in a folder of the user's cannot make the program read their file
// as its own, and a pipe there is refused at once.
std::expected<RegularFile, FileError> open_own_file(const std::filesystem::path& path);

}  // namespace base
