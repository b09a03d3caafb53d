#include "quirel_app/editor/export/own_links.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>

namespace quirel_app::editor {

namespace {

// As many as the system follows before it gives up with ELOOP.
constexpr int most_link_hops = 40;

std::unexpected<std::string> system_text(int error) {
    return std::unexpected(std::string(std::strerror(error)));
}

std::deque<std::filesystem::path> names_of(const std::filesystem::path& path) {
    std::deque<std::filesystem::path> names;
    for (const auto& name : path.relative_path()) names.push_back(name);
    return names;
}

}  // namespace

std::expected<std::filesystem::path, std::string> resolve_own_links(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(path.empty() ? "." : path, error);
    if (error) return system_text(error.value());
    std::filesystem::path at = whole.root_path();
    std::deque<std::filesystem::path> left = names_of(whole);
    int hops = 0;
    while (!left.empty()) {
        const std::filesystem::path name = std::move(left.front());
        left.pop_front();
        if (name.empty() || name == ".") continue;
        // What came before holds no link, so going up is going to its parent.
        if (name == "..") {
            at = at.parent_path();
            continue;
        }
        const std::filesystem::path next = at / name;
        struct stat info {};
        if (::lstat(next.c_str(), &info) != 0) {
            if (errno != ENOENT) return system_text(errno);
            for (left.push_front(name); !left.empty(); left.pop_front()) at /= left.front();
            return at;
        }
        if (!S_ISLNK(info.st_mode)) {
            at = next;
            continue;
        }
        if (info.st_uid != ::getuid() && info.st_uid != 0)
            return std::unexpected(std::string("the file is a link another user made"));
        if (++hops > most_link_hops) return system_text(ELOOP);
        const std::filesystem::path points_to = std::filesystem::read_symlink(next, error);
        if (error) return system_text(error.value());
        if (points_to.is_absolute()) at = points_to.root_path();
        const auto names = names_of(points_to);
        left.insert(left.begin(), names.begin(), names.end());
    }
    return at;
}

}  // namespace quirel_app::editor
