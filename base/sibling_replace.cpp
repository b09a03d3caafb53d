#include "base/sibling_replace.hpp"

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
    Sibling(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    Sibling(const Sibling&) = delete;
    Sibling& operator=(const Sibling&) = delete;
    ~Sibling() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }
    bool close() { return ::close(std::exchange(fd_, -1)) == 0 || errno == EINTR; }
    void keep() { path_.clear(); }

  private:
    std::filesystem::path path_;
    int fd_ = -1;
};

int fsync_retrying(int fd) {
    int result = 0;
    do result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    return result;
}

std::unexpected<SiblingFailure> failed(SiblingStep step, const std::filesystem::path& path) {
    return std::unexpected(SiblingFailure{step, errno, path});
}

}  // namespace

std::expected<void, SiblingFailure> replace_through_sibling(const std::filesystem::path& target,
                                                            std::string_view bytes, const SiblingWrite& how) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (how.exclusive ? O_EXCL : O_TRUNC) |
                      (how.no_follow ? O_NOFOLLOW : 0);
    std::optional<Sibling> sibling;
    for (int attempt = 0; !sibling; ++attempt) {
        if (attempt >= how.attempts) {
            errno = EEXIST;
            return failed(SiblingStep::names_taken, how.folder);
        }
        std::filesystem::path path = how.folder / how.name(attempt);
        const int fd = ::open(path.c_str(), flags, static_cast<mode_t>(how.create_mode));
        if (fd >= 0)
            sibling.emplace(std::move(path), fd);
        else if (errno != EEXIST)
            return failed(SiblingStep::create, path);
    }
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t piece = std::min<std::size_t>(bytes.size() - done, 0x7fffffff);
        const ssize_t n = ::write(sibling->fd(), bytes.data() + done, piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(SiblingStep::write, sibling->path());
        if (n == 0) {
            errno = EIO;
            return failed(SiblingStep::short_write, sibling->path());
        }
        done += static_cast<std::size_t>(n);
    }
    if (fsync_retrying(sibling->fd()) != 0) return failed(SiblingStep::flush, sibling->path());
    if (how.final_mode && ::fchmod(sibling->fd(), static_cast<mode_t>(*how.final_mode)) != 0)
        return failed(SiblingStep::permissions, sibling->path());
    if (!sibling->close()) return failed(SiblingStep::close, sibling->path());
    if (::rename(sibling->path().c_str(), target.c_str()) != 0)
        return failed(SiblingStep::rename, sibling->path());
    sibling->keep();

    const int folder = ::open(how.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = folder >= 0 && fsync_retrying(folder) == 0;
    const int error = errno;
    if (folder >= 0) ::close(folder);
    if (flushed || how.ignore_folder_flush) return {};
    return std::unexpected(SiblingFailure{SiblingStep::folder_flush, error, how.folder});
}

}  // namespace base
