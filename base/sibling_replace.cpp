#include "base/sibling_replace.hpp"

#include "base/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace base {
namespace {

// The sibling, removed unless it was renamed into place.
class Sibling {
  public:
    Sibling(int folder, std::filesystem::path at, std::filesystem::path path, int fd)
        : folder_(folder), at_(std::move(at)), path_(std::move(path)), fd_(fd) {}
    Sibling(const Sibling&) = delete;
    Sibling& operator=(const Sibling&) = delete;
    ~Sibling() {
        if (fd_ >= 0) ::close(fd_);
        if (!at_.empty()) ::unlinkat(folder_, at_.c_str(), 0);
    }
    int fd() const { return fd_; }
    const std::filesystem::path& at() const { return at_; }
    const std::filesystem::path& path() const { return path_; }
    bool close() { return ::close(std::exchange(fd_, -1)) == 0 || errno == EINTR; }
    void keep() { at_.clear(); }

  private:
    int folder_;
    std::filesystem::path at_;  // relative to the folder's descriptor
    std::filesystem::path path_;
    int fd_ = -1;
};

std::unexpected<SiblingFailure> failed(SiblingStep step, const std::filesystem::path& path) {
    return std::unexpected(SiblingFailure{step, errno, path});
}

std::unexpected<SiblingFailure> failed(SiblingStep step, int error, const std::filesystem::path& path) {
    return std::unexpected(SiblingFailure{step, error, path});
}

std::expected<void, int> sync_folder(int folder, const std::filesystem::path& path) {
    const int fd = folder == AT_FDCWD ? ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                      : ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(errno);
    const auto synced = sync_file(fd);
    ::close(fd);
    return synced;
}

}  // namespace

std::expected<void, SiblingFailure> replace_through_sibling(const std::filesystem::path& target,
                                                            std::string_view bytes, const SiblingWrite& how) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (how.exclusive ? O_EXCL : O_TRUNC) |
                      (how.no_follow ? O_NOFOLLOW : 0);
    // Bits set after the write start as the owner's alone: the umask might let others open the sibling
    // while it holds the bytes of a file they may not read.
    const auto create_mode = static_cast<mode_t>(how.final_mode ? how.create_mode & 0600 : how.create_mode);
    const bool by_path = how.folder_fd == AT_FDCWD;
    const std::filesystem::path target_at = by_path ? target : target.filename();
    std::optional<Sibling> sibling;
    for (int attempt = 0; !sibling; ++attempt) {
        if (attempt >= how.attempts) {
            errno = EEXIST;
            return failed(SiblingStep::names_taken, how.folder);
        }
        const std::string name = how.name(attempt);
        std::filesystem::path path = how.folder / name;
        std::filesystem::path at = by_path ? path : std::filesystem::path(name);
        const int fd = ::openat(how.folder_fd, at.c_str(), flags, create_mode);
        if (fd >= 0)
            sibling.emplace(how.folder_fd, std::move(at), std::move(path), fd);
        else if (errno != EEXIST)
            return failed(SiblingStep::create, path);
    }
    if (auto written = write_all(sibling->fd(), bytes); !written)
        return failed(SiblingStep::write, written.error(), sibling->path());
    if (auto synced = sync_file(sibling->fd()); !synced)
        return failed(SiblingStep::flush, synced.error(), sibling->path());
    if (how.final_mode && ::fchmod(sibling->fd(), static_cast<mode_t>(*how.final_mode)) != 0)
        return failed(SiblingStep::permissions, sibling->path());
    if (!sibling->close()) return failed(SiblingStep::close, sibling->path());
    if (::renameat(how.folder_fd, sibling->at().c_str(), how.folder_fd, target_at.c_str()) != 0)
        return failed(SiblingStep::rename, sibling->path());
    sibling->keep();

    auto flushed = sync_folder(how.folder_fd, how.folder);
    if (flushed || how.ignore_folder_flush) return {};
    return failed(SiblingStep::folder_flush, flushed.error(), how.folder);
}

}  // namespace base
