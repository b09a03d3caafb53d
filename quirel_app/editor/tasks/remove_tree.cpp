#include "quirel_app/editor/tasks/remove_tree.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace quirel_app::editor::tasks {

bool remove_tree_at(int folder_fd, const char* name) {
    struct stat info {};
    if (::fstatat(folder_fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISDIR(info.st_mode)) return ::unlinkat(folder_fd, name, 0) == 0;
    const int fd = ::openat(folder_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return false;
    }
    // Names first: removing while reading a folder may skip entries.
    std::vector<std::string> children;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        children.emplace_back(entry->d_name);
    }
    bool removed = true;
    for (const auto& child : children) removed = remove_tree_at(::dirfd(dir), child.c_str()) && removed;
    ::closedir(dir);
    return ::unlinkat(folder_fd, name, AT_REMOVEDIR) == 0 && removed;
}

}  // namespace quirel_app::editor::tasks
