#include "doc/file_sync.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

namespace doc {

SystemError last_system_error(std::string_view what, const std::filesystem::path& path) {
    return system_error(what, path, errno);
}

SystemError system_error(std::string_view what, const std::filesystem::path& path, int number) {
    return SystemError::from_errno(number,
                                   std::string(what) + " " + path.string() + ": " + std::strerror(number));
}

std::expected<base::OwnFolder, SystemError> open_own_folder(const std::filesystem::path& folder) {
    auto opened = base::open_own_folder(folder);
    if (opened) return std::move(*opened);
    if (opened.error().error == EPERM)
        return std::unexpected(SystemError::from_errno(EPERM, opened.error().text));
    return std::unexpected(system_error("cannot open folder", folder, opened.error().error));
}

}  // namespace doc
