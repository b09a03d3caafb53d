#include "base/own_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <utility>

namespace base {

namespace {

// As many as the system follows before it gives up with ELOOP.
constexpr int most_link_hops = 40;

std::unexpected<WalkFailure> system_text(int error) {
    return std::unexpected(WalkFailure{error, std::strerror(error)});
}

std::deque<std::filesystem::path> names_of(const std::filesystem::path& path) {
    std::deque<std::filesystem::path> names;
    for (const auto& name : path.relative_path()) names.push_back(name);
    return names;
}

FolderHandle open_root() {
    return FolderHandle(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// How far a walk got: the last folder reached and the names left past it, the first of which does
// not exist or is not a folder.
struct Walk {
    OwnFolder reached;
    std::deque<std::filesystem::path> left;
    bool missing = false;  // the first name left does not exist
};

// What a link says, read through a descriptor of the link itself so that its owner and its text
// are of the same link.
std::expected<std::filesystem::path, WalkFailure> read_own_link(int link) {
    struct stat info {};
    if (::fstat(link, &info) != 0) return system_text(errno);
    if (info.st_uid != ::getuid() && info.st_uid != 0)
        return std::unexpected(WalkFailure{EPERM, std::string(foreign_link_text)});
    std::array<char, PATH_MAX> text{};
    const ssize_t n = ::readlinkat(link, "", text.data(), text.size());
    if (n < 0) return system_text(errno);
    if (static_cast<std::size_t>(n) >= text.size()) return system_text(ENAMETOOLONG);
    return std::filesystem::path(std::string(text.data(), static_cast<std::size_t>(n)));
}

std::expected<Walk, WalkFailure> walk(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(path.empty() ? "." : path, error);
    if (error) return system_text(error.value());
    Walk at{OwnFolder{open_root(), whole.root_path()}, names_of(whole)};
    if (at.reached.fd.get() < 0) return system_text(errno);
    int hops = 0;
    while (!at.left.empty()) {
        const std::filesystem::path& name = at.left.front();
        if (name.empty() || name == ".") {
            at.left.pop_front();
            continue;
        }
        FolderHandle next(::openat(at.reached.fd.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0) {
            if (errno != ENOENT) return system_text(errno);
            at.missing = true;
            return at;
        }
        struct stat info {};
        if (::fstat(next.get(), &info) != 0) return system_text(errno);
        if (S_ISDIR(info.st_mode)) {
            // What came before holds no link, so going up is going to its parent.
            at.reached.path = name == ".." ? at.reached.path.parent_path() : at.reached.path / name;
            at.reached.fd = std::move(next);
            at.left.pop_front();
            continue;
        }
        if (!S_ISLNK(info.st_mode)) {
            if (at.left.size() > 1) return system_text(ENOTDIR);
            return at;
        }
        if (++hops > most_link_hops) return system_text(ELOOP);
        auto points_to = read_own_link(next.get());
        if (!points_to) return std::unexpected(points_to.error());
        at.left.pop_front();
        if (points_to->is_absolute()) at.reached = OwnFolder{open_root(), points_to->root_path()};
        if (at.reached.fd.get() < 0) return system_text(errno);
        const auto names = names_of(*points_to);
        at.left.insert(at.left.begin(), names.begin(), names.end());
    }
    return at;
}

}  // namespace

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderHandle::~FolderHandle() {
    if (fd_ >= 0) ::close(fd_);
}

std::expected<std::filesystem::path, WalkFailure> resolve_own_links(const std::filesystem::path& path) {
    auto walked = walk(path);
    if (!walked) return std::unexpected(walked.error());
    std::filesystem::path resolved = std::move(walked->reached.path);
    for (const auto& name : walked->left) resolved /= name;
    return resolved;
}

std::expected<OwnFolder, WalkFailure> open_own_folder(const std::filesystem::path& folder) {
    auto walked = walk(folder);
    if (!walked) return std::unexpected(walked.error());
    if (walked->left.empty()) return std::move(walked->reached);
    return system_text(walked->missing ? ENOENT : ENOTDIR);
}

}  // namespace base
