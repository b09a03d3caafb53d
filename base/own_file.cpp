#include "base/own_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/file_io.hpp"
#include "base/own_folder.hpp"

namespace base {

namespace {

FileError walk_error(WalkFailure failure) {
    return {std::error_code(failure.error, std::generic_category()), std::move(failure.text)};
}

}  // namespace

std::expected<RegularFile, FileError> open_own_file(const std::filesystem::path& path) {
    auto resolved = resolve_own_links(path);
    if (!resolved) return std::unexpected(walk_error(std::move(resolved.error())));
    auto folder = open_own_folder(folder_of(*resolved));
    if (!folder) return std::unexpected(walk_error(std::move(folder.error())));
    // Not followed: a link put at the name since it was resolved is refused.
    const std::string name = resolved->filename().string();
    int fd = -1;
    do {
        fd = ::openat(folder->fd.get(), name.c_str(),
                      O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const std::error_code code(errno, std::generic_category());
        return std::unexpected(FileError{code, code.message()});
    }
    return RegularFile::adopt(fd);
}

}  // namespace base
