#include "platform/data_dir.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file_io.hpp"
#include "base/own_folder.hpp"
#include "platform/product_constants.hpp"

namespace platform {
namespace {

std::optional<std::filesystem::path> user_database_home() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] == '\0') return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

// XDG_DATA_HOME counts only when absolute; a relative value would put the folder wherever the
// program happened to start.
std::optional<std::filesystem::path> xdg_data_home() {
    const char* value = std::getenv("XDG_DATA_HOME");
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

// Whether another user holds the folder: then the files read from it as ours could be theirs.
// One of ours that others may write in is narrowed, so nobody can plant a file or a link there.
bool held_by_another_user(const std::filesystem::path& folder) {
    struct stat info {};
    // Followed: the folder may be a link the user made to another disk.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return ::stat(folder.c_str(), &info) == 0 && info.st_uid != ::getuid();
    const bool theirs = ::fstat(fd, &info) != 0 || info.st_uid != ::getuid();
    if (!theirs && (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) (void)::fchmod(fd, info.st_mode & 0755);
    ::close(fd);
    return theirs;
}

}  // namespace

std::optional<std::filesystem::path> home_dir() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::filesystem::path(home);
    return user_database_home();
}

std::optional<std::filesystem::path> data_home() {
    if (auto base = xdg_data_home()) return base;
    auto home = home_dir();
    if (!home) return std::nullopt;
    return *home / ".local" / "share";
}

std::optional<std::filesystem::path> own_data_home_folder(std::string_view name) {
    std::optional<std::filesystem::path> base = data_home();
    if (!base) return std::nullopt;
    std::filesystem::path folder = *base / std::string(name);
    // A link another user left at the name could lead to any folder of the user's.
    if (auto resolved = base::resolve_own_links(folder); !resolved && resolved.error().error == EPERM)
        return std::nullopt;
    (void)create_private_folders(folder);
    if (held_by_another_user(folder)) return std::nullopt;
    return folder;
}

std::optional<std::filesystem::path> data_dir() {
    return own_data_home_folder(bundle_id);
}

std::optional<std::filesystem::path> logs_dir() {
    auto folder = data_dir();
    if (!folder) return std::nullopt;
    return *folder / "logs";
}

std::optional<std::filesystem::path> recovery_dir() {
    auto folder = data_dir();
    if (!folder) return std::nullopt;
    return *folder / "recovery";
}

std::expected<void, base::IoError> create_private_folders(const std::filesystem::path& folder) {
    // A data folder may be a link the user made to another disk.
    return base::create_private_folders(folder, base::FinalLink::follow);
}

}  // namespace platform
