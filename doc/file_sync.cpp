#include "doc/file_sync.hpp"

#include <cerrno>
#include <cstring>

namespace doc {

SystemError last_system_error(std::string_view what, const std::filesystem::path& path) {
    return system_error(what, path, errno);
}

SystemError system_error(std::string_view what, const std::filesystem::path& path, int number) {
    return SystemError::from_errno(number,
                                   std::string(what) + " " + path.string() + ": " + std::strerror(number));
}

}  // namespace doc
