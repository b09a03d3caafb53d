#include "base/durable_file.hpp"

#include "base/own_folder.hpp"
#include "base/sibling_replace.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace base {
namespace {

const char* operation_of(SiblingStep step) {
    switch (step) {
        case SiblingStep::create:
        case SiblingStep::names_taken:
            return "create";
        case SiblingStep::write:
            return "write";
        case SiblingStep::flush:
        case SiblingStep::permissions:
        case SiblingStep::folder_flush:
            return "flush";
        case SiblingStep::close:
            return "close";
        case SiblingStep::rename:
            return "replace";
    }
    return "write";
}

constexpr int name_attempts = 100;

// Beside the target and hidden, named after it so that one left by a crash tells whose it was.
std::string sibling_name(const std::filesystem::path& target) {
    return "." + target.filename().string() + temporary_sibling_name();
}

}  // namespace

std::expected<DurableFile, IoError> DurableFile::create(std::filesystem::path target, unsigned mode) {
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path temp = folder_of(target) / sibling_name(target);
        // Made new: a file or link planted at a name must not be written through.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                              static_cast<mode_t>(mode));
        if (fd >= 0) return DurableFile(std::move(target), std::move(temp), fd);
        if (errno != EEXIST || attempt + 1 >= name_attempts)
            return std::unexpected(IoError::from_errno("create", temp));
    }
}

DurableFile::DurableFile(std::filesystem::path target, std::filesystem::path temp, int fd)
    : target_(std::move(target)), temp_(std::move(temp)), fd_(fd) {}

DurableFile::DurableFile(DurableFile&& other) noexcept
    : target_(std::move(other.target_)), temp_(std::move(other.temp_)), fd_(std::exchange(other.fd_, -1)) {}

DurableFile& DurableFile::operator=(DurableFile&& other) noexcept {
    if (this != &other) {
        discard();
        target_ = std::move(other.target_);
        temp_ = std::move(other.temp_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DurableFile::~DurableFile() {
    discard();
}

void DurableFile::discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
}

std::expected<void, IoError> DurableFile::write(std::span<const std::byte> bytes) {
    if (auto written = write_all(fd_, bytes); !written) {
        errno = written.error();
        return std::unexpected(IoError::from_errno("write", temp_));
    }
    return {};
}

std::expected<void, IoError> DurableFile::write(std::string_view bytes) {
    return write(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

std::expected<void, IoError> DurableFile::commit() {
    if (auto synced = sync_file(fd_); !synced) {
        errno = synced.error();
        return std::unexpected(IoError::from_errno("flush", temp_));
    }
    if (::close(std::exchange(fd_, -1)) != 0) {
        auto error = IoError::from_errno("close", temp_);
        ::unlink(temp_.c_str());
        return std::unexpected(error);
    }
    if (auto renamed = rename_file(temp_, target_); !renamed) {
        ::unlink(temp_.c_str());
        return std::unexpected(renamed.error());
    }
    return sync_directory(folder_of(target_));
}

std::expected<void, IoError> replace_file(const std::filesystem::path& target, std::string_view bytes,
                                          unsigned mode) {
    // The folder is opened once and the sibling made and renamed in it, so a folder swapped for a link
    // meanwhile, or another user's link on the way, is not written through.
    const std::filesystem::path folder_path = folder_of(target);
    auto folder = open_own_folder(folder_path);
    if (!folder)
        return std::unexpected(
            IoError{"open", folder_path, std::error_code(folder.error().error, std::generic_category())});
    SiblingWrite how;
    how.folder = folder_path;
    how.folder_fd = folder->fd.get();
    how.name = [&](int) { return sibling_name(target); };
    how.attempts = name_attempts;
    how.create_mode = mode;
    how.ignore_folder_flush = false;
    auto replaced = replace_through_sibling(target, bytes, how);
    if (replaced) return {};
    const SiblingFailure& failure = replaced.error();
    IoError error{operation_of(failure.step), failure.step == SiblingStep::rename ? target : failure.path,
                  std::error_code(failure.error, std::generic_category())};
    return std::unexpected(std::move(error));
}

}  // namespace base
