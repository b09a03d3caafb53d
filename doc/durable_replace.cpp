#include "doc/durable_replace.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "doc/file_sync.hpp"
#include "doc/package_writer.hpp"

namespace doc {

namespace {

// The temporary sibling, removed unless it was renamed into place.
class Temporary {
  public:
    explicit Temporary(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() {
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

}  // namespace

std::expected<void, SystemError> replace_file_durably(const std::filesystem::path& target,
                                                      std::string_view bytes) {
    const std::filesystem::path folder = folder_of(target);
    struct stat info {};
    const bool exists = ::lstat(target.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) return std::unexpected(last_system_error("cannot look at", target));
    if (exists && S_ISDIR(info.st_mode))
        return std::unexpected(SystemError::from_errno(EISDIR, "the target is a folder"));
    if (exists && S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0)
        return std::unexpected(SystemError::from_errno(EACCES, "the file is read-only"));
    // A link is replaced by a private file rather than lending its target's bits.
    const mode_t mode = exists && S_ISREG(info.st_mode) ? (info.st_mode & 07777) : 0600;

    std::optional<Temporary> temp;
    for (int attempt = 0; !temp; ++attempt) {
        std::filesystem::path path = folder / temporary_sibling_name();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            temp.emplace(std::move(path), fd);
        else if (errno != EEXIST || attempt >= 16)
            return std::unexpected(last_system_error("cannot create", path));
    }
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(temp->fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return std::unexpected(last_system_error("cannot write", temp->path()));
        }
        done += static_cast<std::size_t>(n);
    }
    if (fsync_retrying(temp->fd()) != 0)
        return std::unexpected(last_system_error("cannot flush", temp->path()));
    if (::fchmod(temp->fd(), mode) != 0)
        return std::unexpected(last_system_error("cannot set permissions of", temp->path()));
    if (!temp->close()) return std::unexpected(last_system_error("cannot close", temp->path()));
    if (::rename(temp->path().c_str(), target.c_str()) != 0)
        return std::unexpected(last_system_error("cannot replace", target));
    temp->keep();
    sync_path(folder);
    return {};
}

std::expected<void, SystemError> replace_file_durably(const std::filesystem::path& target,
                                                      std::span<const std::uint8_t> bytes) {
    return replace_file_durably(target,
                                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::expected<void, SystemError> create_private_folders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (part.empty() || partial == partial.root_path()) continue;
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        return std::unexpected(last_system_error("cannot create folder", partial));
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return std::unexpected(last_system_error("cannot look at", folder));
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return std::unexpected(last_system_error("cannot create folder", folder));
    }
    return {};
}

}  // namespace doc
