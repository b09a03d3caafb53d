#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/own_folder.hpp"

#include "doc/project_file_error.hpp"

namespace doc {

// A system error of the last failed call, naming what was done to which path.
SystemError last_system_error(std::string_view what, const std::filesystem::path& path);

// The same for an error number a call gave back.
SystemError system_error(std::string_view what, const std::filesystem::path& path, int number);

// The folder a file is written in, opened with another user's links on the way refused.
std::expected<base::OwnFolder, SystemError> open_own_folder(const std::filesystem::path& folder);

}  // namespace doc
