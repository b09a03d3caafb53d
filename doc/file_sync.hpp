#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "doc/project_file_error.hpp"

namespace doc {

// A system error of the last failed call, naming what was done to which path.
SystemError last_system_error(std::string_view what, const std::filesystem::path& path);

// The same for an error number a call gave back.
SystemError system_error(std::string_view what, const std::filesystem::path& path, int number);

}  // namespace doc
