#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace shell {

// The whole content of one of the data folder's small files, or none when it is missing, not a
// regular file or cannot be read.
std::optional<std::string> read_small_file(const std::filesystem::path& path);

}  // namespace shell
