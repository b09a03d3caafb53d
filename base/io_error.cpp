#include "base/io_error.hpp"

#include <cerrno>

#include <fmt/format.h>

namespace base {

std::string IoError::to_string() const {
    return fmt::format("cannot {} {}: {}", operation, path.string(), code.message());
}

IoError IoError::from_errno(std::string operation, std::filesystem::path path) {
    return IoError{std::move(operation), std::move(path), std::error_code(errno, std::generic_category())};
}

}  // namespace base
