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

std::unexpected<SiblingFailure> failed(SiblingStep step, const std::filesystem::path& path) {
    return std::unexpected(SiblingFailure{step, errno, path});
}

std::unexpected<SiblingFailure> failed(SiblingStep step, int error, const std::filesystem::path& path) {
    return std::unexpected(SiblingFailure{step, error, path});
}

}  // namespace

std::expected<void, SiblingFailure> replace_through_sibling(const std::filesystem::path& target,
                                                            std::string_view bytes, const SiblingWrite& how) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (how.exclusive ? O_EXCL : O_TRUNC) |
                      (how.no_follow ? O_NOFOLLOW : 0);
    // Bits set after the write start as the owner's alone: the umask might let others open the sibling
    // while it holds the bytes of a file they may not read.
    const auto create_mode = static_cast<mode_t>(how.final_mode ? how.create_mode & 0600 : how.create_mode);
    std::optional<Sibling> sibling;
    for (int attempt = 0; !sibling; ++attempt) {
        if (attempt >= how.attempts) {
            errno = EEXIST;
            return failed(SiblingStep::names_taken, how.folder);
        }
        std::filesystem::path path = how.folder / how.name(attempt);
        const int fd = ::open(path.c_str(), flags, create_mode);
        if (fd >= 0)
            sibling.emplace(std::move(path), fd);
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
    if (auto renamed = rename_file(sibling->path(), target); !renamed)
        return failed(SiblingStep::rename, renamed.error().code.value(), sibling->path());
    sibling->keep();

    auto flushed = sync_directory(how.folder);
    if (flushed || how.ignore_folder_flush) return {};
    return failed(SiblingStep::folder_flush, flushed.error().code.value(), how.folder);
}

}  // namespace base
