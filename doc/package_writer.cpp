#include "doc/package_writer.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "archive/zip_writer.hpp"
#include "base/file_io.hpp"
#include "base/own_folder.hpp"
#include "base/try.hpp"
#include "doc/file_sync.hpp"
#include "doc/package_container.hpp"
#include "doc/stale_temporaries.hpp"

namespace doc {

namespace {

// A temporary file in an open folder, removed unless it was renamed into place.
class TempFile {
  public:
    // `mode` less the creation mask, never over an existing file.
    static std::expected<TempFile, SystemError> create(const base::OwnFolder& folder, mode_t mode) {
        for (int attempt = 0;; ++attempt) {
            std::string name = base::temporary_sibling_name();
            const int fd = ::openat(folder.fd.get(), name.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd >= 0) {
                // Tells the tidying of other saves that this one is alive; where locks are not to
                // be had, its age still does.
                (void)::flock(fd, LOCK_EX | LOCK_NB);
                return TempFile(folder, std::move(name), fd);
            }
            if (errno != EEXIST || attempt >= 16)
                return std::unexpected(last_system_error("cannot create", folder.path / name));
        }
    }
    TempFile(TempFile&& other) noexcept
        : folder_(other.folder_), name_(std::move(other.name_)), fd_(std::exchange(other.fd_, -1)) {
        other.name_.clear();
    }
    TempFile& operator=(TempFile&&) = delete;
    ~TempFile() {
        (void)close();
        if (!name_.empty()) ::unlinkat(folder_->fd.get(), name_.c_str(), 0);
    }

    int fd() const { return fd_; }
    std::filesystem::path path() const { return folder_->path / name_; }
    std::expected<void, SystemError> close() {
        if (fd_ < 0) return {};
        const int result = ::close(std::exchange(fd_, -1));
        if (result != 0 && errno != EINTR) return std::unexpected(last_system_error("cannot close", path()));
        return {};
    }
    // Renames the file over `name` in the same folder.
    std::expected<void, SystemError> rename_over(const std::string& name) {
        if (::renameat(folder_->fd.get(), name_.c_str(), folder_->fd.get(), name.c_str()) != 0)
            return std::unexpected(last_system_error("cannot replace", folder_->path / name));
        name_.clear();
        return {};
    }

  private:
    TempFile(const base::OwnFolder& folder, std::string name, int fd)
        : folder_(&folder), name_(std::move(name)), fd_(fd) {}
    const base::OwnFolder* folder_;
    std::string name_;
    int fd_ = -1;
};

void sync_folder(const base::OwnFolder& folder) {
    const int fd = ::openat(folder.fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)base::sync_file(fd);
    ::close(fd);
}

// Copies the file to `backup` through a temporary sibling, so that a crash mid-copy never leaves a
// half backup in place of the earlier one.
std::expected<void, SystemError> make_backup(const base::OwnFolder& folder,
                                             const std::filesystem::path& target,
                                             const std::filesystem::path& backup, mode_t mode) {
    BASE_TRY_INTO(temp, TempFile::create(folder, 0600));
    // Not waiting on a pipe, nor following a link, that took the file's place since it was looked at.
    const int source = ::openat(folder.fd.get(), target.filename().c_str(),
                                O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    if (source < 0) return std::unexpected(last_system_error("cannot read", target));
    struct stat info {};
    bool copied = ::fstat(source, &info) == 0;
    if (copied && !S_ISREG(info.st_mode)) {
        ::close(source);
        return std::unexpected(system_error("cannot read", target, EINVAL));
    }
    for (off_t left = info.st_size; copied && left > 0;) {
        const ssize_t n =
            ::copy_file_range(source, nullptr, temp->fd(), nullptr, static_cast<std::size_t>(left), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            copied = false;
        else
            left -= n;
    }
    if (!copied) {
        const auto error = last_system_error("cannot copy", target);
        ::close(source);
        return std::unexpected(error);
    }
    ::close(source);
    if (::fchmod(temp->fd(), mode) != 0)
        return std::unexpected(last_system_error("cannot write", temp->path()));
    if (auto synced = base::sync_file(temp->fd()); !synced)
        return std::unexpected(system_error("cannot write", temp->path(), synced.error()));
    if (auto closed = temp->close(); !closed) return closed;
    return temp->rename_over(backup.filename().string());
}

}  // namespace

std::uint64_t seconds_now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

void sync_path(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    (void)base::sync_file(fd);
    ::close(fd);
}

std::filesystem::path backup_path(const std::filesystem::path& target) {
    const std::string name = target.filename().string();
    const std::size_t dot = name.rfind('.');
    std::string backup;
    if (dot == std::string::npos || dot == 0)
        backup = name + ".bak";
    else
        backup = name.substr(0, dot) + ".bak." + name.substr(dot + 1);
    return target.parent_path() / backup;
}

std::expected<void, SystemError> write_document_package(const std::filesystem::path& target,
                                                        PackageContents& contents,
                                                        const ThumbnailSource& thumbnail_source,
                                                        bool backup) {
    contents.thumbnail = thumbnail_source ? thumbnail_source() : std::nullopt;
    const std::uint64_t now = seconds_now();

    // Written in the folder checked, whatever takes its path meanwhile.
    BASE_TRY_INTO(folder, open_own_folder(base::folder_of(target)));
    const std::string name = target.filename().string();
    // Only a file at the name is the earlier document. A link is replaced like a missing file: what
    // it points to is neither copied into the backup nor lends the new file its bits, since in a
    // folder others share it could be any file of the user's. A pipe or a device is replaced so too:
    // its bits were chosen by whoever put it there, writable by all perhaps.
    struct stat info {};
    const bool found = ::fstatat(folder->fd.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (!found && errno != ENOENT) return std::unexpected(last_system_error("cannot look at", target));
    if (found && S_ISDIR(info.st_mode))
        return std::unexpected(SystemError::from_errno(EISDIR, "the target is a folder"));
    const bool exists = found && S_ISREG(info.st_mode);
    if (exists && (info.st_mode & 0222) == 0)
        return std::unexpected(SystemError::from_errno(EACCES, "the file is read-only"));
    const mode_t mode = info.st_mode & 07777;

    // First, so that on a full disk the space a dead save took is there for this one.
    remove_stale_save_temporaries(*folder, std::chrono::system_clock::now());
    // A file with bits of its own gets them once written: until then nobody else may open the copy,
    // or a file kept from others would be readable through it.
    BASE_TRY_INTO(temp, TempFile::create(*folder, exists ? 0600 : 0666));

    archive::FdSink sink(temp->fd());
    if (auto written = write_package_container(sink, contents, now); !written) {
        if (const auto* io = written.error().get<ProjectFileError::Io>()) return std::unexpected(io->error);
        return std::unexpected(SystemError::wrapping(std::move(written.error())));
    }
    if (auto synced = base::sync_file(temp->fd()); !synced)
        return std::unexpected(system_error("cannot flush", temp->path(), synced.error()));
    if (exists) {
        if (::fchmod(temp->fd(), mode) != 0)
            return std::unexpected(last_system_error("cannot set permissions of", temp->path()));
        if (backup) {
            if (auto copied = make_backup(*folder, target, backup_path(target), mode); !copied) return copied;
        }
    }
    if (auto closed = temp->close(); !closed) return closed;
    if (auto renamed = temp->rename_over(name); !renamed) return renamed;
    sync_folder(*folder);
    return {};
}

}  // namespace doc
