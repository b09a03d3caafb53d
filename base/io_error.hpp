#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace base {

// A failed file-system call: what was being done, to which path, and the system's reason.
struct IoError {
    std::string operation;  // "open", "write", "rename", ...
    std::filesystem::path path;
    std::error_code code;

    std::string to_string() const;
    static IoError from_errno(std::string operation, std::filesystem::path path);
};

}  // namespace base
