#include "shell/home/recent_status.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "shell/card_picture.hpp"

namespace shell::home::view {

std::filesystem::path path_key(const std::filesystem::path& path) {
    std::filesystem::path key = path.lexically_normal();
    // "a/b/" and "a/b" name one file.
    if (!key.has_filename() && key.has_relative_path()) key = key.parent_path();
    return key;
}

RecentFileStatus read_modified_time(const std::filesystem::path& path) {
    struct ::stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {RecentFileStatus::Kind::Missing, std::nullopt};
        return {RecentFileStatus::Kind::Present, std::nullopt};
    }
    long long seconds = info.st_mtim.tv_sec;
    long long nanoseconds = info.st_mtim.tv_nsec;
    if (nanoseconds < 0) {
        nanoseconds += 1'000'000'000;
        seconds -= 1;
    }
    if (nanoseconds < 0 || nanoseconds > 999'999'999) return {RecentFileStatus::Kind::Present, std::nullopt};
    return {RecentFileStatus::Kind::Present,
            FileTime{static_cast<std::int64_t>(seconds), static_cast<std::uint32_t>(nanoseconds)}};
}

std::shared_ptr<const gui::Image> load_thumbnail(const std::filesystem::path& path, ThumbnailReader reader) {
    if (!reader) return nullptr;
    // Not waiting: a pipe in the document's place would hold the open until someone writes to it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct ::stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        ::close(fd);
        return nullptr;
    }
    // Mapped, so that only the pages the reader touches (the directory and one entry) are read.
    const auto size = static_cast<std::size_t>(info.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) return nullptr;
    auto bytes = reader(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(mapped), size));
    ::munmap(mapped, size);
    if (!bytes) return nullptr;
    return decode_picture(*bytes);
}

}  // namespace shell::home::view
