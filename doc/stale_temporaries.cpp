#include "doc/stale_temporaries.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "doc/package_container.hpp"

namespace doc {

namespace {

bool is_temporary_name(std::string_view name) {
    if (name.size() != 11 || !name.starts_with('.') || !name.ends_with(".tmp")) return false;
    return std::all_of(name.begin() + 1, name.begin() + 7, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

std::vector<std::string> temporary_names(int folder_fd) {
    std::vector<std::string> names;
    const int listing_fd = ::openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing_fd < 0) return names;
    DIR* listing = ::fdopendir(listing_fd);
    if (listing == nullptr) {
        ::close(listing_fd);
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (is_temporary_name(entry->d_name)) names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    return names;
}

// The container's first entry is the stored "mimetype": a 30-byte local header, the name, the text.
bool begins_as_a_document(int fd) {
    constexpr std::string_view entry_name = "mimetype";
    std::array<char, 30 + entry_name.size() + mimetype_text.size()> head{};
    if (::pread(fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size())) return false;
    const std::string_view text(head.data(), head.size());
    return text.starts_with("PK\x03\x04") && text.substr(30, entry_name.size()) == entry_name &&
           text.substr(30 + entry_name.size()) == mimetype_text;
}

bool is_stale(int fd, const struct stat& info, std::chrono::system_clock::time_point now) {
    if (!S_ISREG(info.st_mode) || info.st_uid != ::getuid() || info.st_nlink != 1) return false;
    const auto modified =
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
    if (now - modified < stale_temporary_age) return false;
    // A save killed before its first bytes reached the file leaves it empty.
    return info.st_size == 0 || begins_as_a_document(fd);
}

void remove_if_stale(int folder_fd, const std::string& name, std::chrono::system_clock::time_point now) {
    // Not following a link, nor waiting on a pipe planted at the name.
    const int fd =
        ::openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    // A live save, of this instance or another, holds the lock; it is taken here only to see that none does.
    if (::fstat(fd, &info) == 0 && is_stale(fd, info, now) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat named {};
        const bool same = ::fstatat(folder_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                          named.st_dev == info.st_dev && named.st_ino == info.st_ino;
        if (same) ::unlinkat(folder_fd, name.c_str(), 0);
    }
    ::close(fd);
}

}  // namespace

void remove_stale_save_temporaries(const base::OwnFolder& folder, std::chrono::system_clock::time_point now) {
    for (const std::string& name : temporary_names(folder.fd.get()))
        remove_if_stale(folder.fd.get(), name, now);
}

}  // namespace doc
