#include "platform/private_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/data_dir.hpp"
#include "platform/product_constants.hpp"

namespace platform {

std::string PrivateFolderError::to_string() const {
    switch (kind) {
        case Kind::NoBase:
            return "there is no folder to keep private files in";
        case Kind::NotAFolder:
            return "the private folder " + path.string() + " is not a folder";
        case Kind::NotOurs:
            return "the private folder " + path.string() + " belongs to another user";
        case Kind::Io:
            break;
    }
    return "the private folder " + path.string() + " could not be made: " + std::strerror(error_number);
}

std::expected<std::filesystem::path, PrivateFolderError> runtime_dir() {
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value == nullptr || value[0] != '/')
        return std::unexpected(PrivateFolderError{PrivateFolderError::Kind::NoBase, {}, 0});
    const std::filesystem::path path(value);
    struct stat info {};
    if (::lstat(value, &info) != 0) {
        return std::unexpected(PrivateFolderError{PrivateFolderError::Kind::Io, path, errno});
    }
    if (!S_ISDIR(info.st_mode))
        return std::unexpected(PrivateFolderError{PrivateFolderError::Kind::NotAFolder, path, 0});
    if (info.st_uid != ::getuid())
        return std::unexpected(PrivateFolderError{PrivateFolderError::Kind::NotOurs, path, 0});
    return path;
}

std::expected<std::filesystem::path, PrivateFolderError> ensure_private_folder(
    const std::filesystem::path& folder) {
    using Kind = PrivateFolderError::Kind;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::unexpected(PrivateFolderError{Kind::Io, folder, errno});
    }
    // Opened without following a link, so the checks and the chmod are about the same folder.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP || error == ENOTDIR)
            return std::unexpected(PrivateFolderError{Kind::NotAFolder, folder, 0});
        return std::unexpected(PrivateFolderError{Kind::Io, folder, error});
    }
    struct stat info {};
    std::expected<std::filesystem::path, PrivateFolderError> result = folder;
    if (::fstat(fd, &info) != 0) {
        result = std::unexpected(PrivateFolderError{Kind::Io, folder, errno});
    } else if (info.st_uid != ::getuid()) {
        result = std::unexpected(PrivateFolderError{Kind::NotOurs, folder, 0});
    } else if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        result = std::unexpected(PrivateFolderError{Kind::Io, folder, errno});
    }
    ::close(fd);
    return result;
}

std::expected<std::filesystem::path, PrivateFolderError> private_runtime_or_data_folder(
    std::string_view runtime_name, std::string_view data_name) {
    if (auto runtime = runtime_dir()) return ensure_private_folder(*runtime / runtime_name);
    auto data = data_dir();
    if (!data) return std::unexpected(PrivateFolderError{PrivateFolderError::Kind::NoBase, {}, 0});
    if (auto made = create_private_folders(*data); !made) {
        return std::unexpected(
            PrivateFolderError{PrivateFolderError::Kind::Io, *data, made.error().code.value()});
    }
    return ensure_private_folder(*data / data_name);
}

std::expected<std::filesystem::path, PrivateFolderError> private_temp_dir() {
    return private_runtime_or_data_folder(std::string(bundle_id) + "-tmp", "tmp");
}

}  // namespace platform
