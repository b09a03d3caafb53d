#include "shell/home/recent_status.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "base/regular_file.hpp"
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
    // Opened without waiting on a pipe, and read a piece at a time rather than mapped: a file cut short
    // while read, as another program saves it, fails the read, where a mapping's pages past the new end
    // killed the program.
    auto file = base::RegularFile::open(path);
    if (!file || file->size() == 0) return nullptr;
    auto bytes = reader(std::move(*file));
    if (!bytes) return nullptr;
    return decode_picture(*bytes);
}

}  // namespace shell::home::view
