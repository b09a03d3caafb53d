#include "base/file_io.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace base {
namespace {

// A single write is capped below what `ssize_t` reports.
constexpr std::size_t most_at_once = 0x7fffffff;

template <typename Put>
std::expected<void, int> put_all(std::span<const std::byte> bytes, Put put) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = put(bytes.data() + done, std::min(bytes.size() - done, most_at_once));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::unexpected(errno);
        if (n == 0) return std::unexpected(EIO);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace

std::expected<void, int> write_all(int fd, std::span<const std::byte> bytes) {
    return put_all(bytes, [fd](const std::byte* data, std::size_t size) { return ::write(fd, data, size); });
}

std::expected<void, int> write_all(int fd, std::string_view bytes) {
    return write_all(fd, std::as_bytes(std::span(bytes.data(), bytes.size())));
}

std::expected<void, int> write_all(int fd, std::span<const std::uint8_t> bytes) {
    return write_all(fd, std::as_bytes(bytes));
}

std::expected<void, int> send_all(int fd, std::string_view bytes) {
    return put_all(
        std::as_bytes(std::span(bytes.data(), bytes.size())),
        [fd](const std::byte* data, std::size_t size) { return ::send(fd, data, size, MSG_NOSIGNAL); });
}

std::expected<void, int> sync_file(int fd) {
    int result = 0;
    do result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    if (result != 0) return std::unexpected(errno);
    return {};
}

std::expected<void, IoError> sync_directory(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(IoError::from_errno("open", folder));
    const auto synced = sync_file(fd);
    ::close(fd);
    if (!synced) {
        errno = synced.error();
        return std::unexpected(IoError::from_errno("flush", folder));
    }
    return {};
}

std::expected<void, IoError> rename_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return std::unexpected(IoError::from_errno("replace", to));
    return {};
}

std::expected<void, IoError> rename_without_replacing(const std::filesystem::path& from,
                                                      const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        return std::unexpected(IoError::from_errno("rename", to));
    return {};
}

std::string temporary_sibling_name() {
    static constexpr std::string_view alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6] = {};
    std::size_t got = 0;
    while (got < sizeof random) {
        const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            break;  // a weaker name still works: creation is exclusive and retried
    }
    std::string name = ".";
    for (const unsigned char byte : random) name += alphabet[byte % alphabet.size()];
    return name + ".tmp";
}

std::filesystem::path folder_of(const std::filesystem::path& file) {
    std::filesystem::path parent = file.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

std::expected<void, IoError> create_private_folders(const std::filesystem::path& folder, FinalLink link) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (part.empty() || partial == partial.root_path()) continue;
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        return std::unexpected(IoError::from_errno("create folder", partial));
    }
    struct stat info {};
    const int looked =
        link == FinalLink::follow ? ::stat(folder.c_str(), &info) : ::lstat(folder.c_str(), &info);
    if (looked != 0) return std::unexpected(IoError::from_errno("create folder", folder));
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return std::unexpected(IoError::from_errno("create folder", folder));
    }
    return {};
}

}  // namespace base
