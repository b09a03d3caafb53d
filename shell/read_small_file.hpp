#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "base/regular_file.hpp"

namespace shell {

// The whole content of one of the data folder's small files, or why it could not be read: missing, not
// a regular file (a pipe is not waited on), behind a link another user made, or the system's error.
std::expected<std::string, base::FileError> read_small_file(const std::filesystem::path& path);

}  // namespace shell
