#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "doc/project_file_error.hpp"

namespace doc {

// fsync, retried when a signal interrupts it.
int fsync_retrying(int fd);

// The folder a file lies in ("." for a bare name).
std::filesystem::path folder_of(const std::filesystem::path& target);

// A hidden temporary sibling's name: "." + 6 random characters + ".tmp".
std::string temporary_sibling_name();

// A system error of the last failed call, naming what was done to which path.
SystemError last_system_error(std::string_view what, const std::filesystem::path& path);

}  // namespace doc
