#include "base/durable_file.hpp"

#include "base/sibling_replace.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace base {
namespace {

std::filesystem::path parent_or_dot(const std::filesystem::path& path) {
    auto parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace

std::expected<DurableFile, IoError> DurableFile::create(std::filesystem::path target,
                                                        std::string_view temp_suffix, unsigned mode) {
    std::filesystem::path temp = target;
    temp += std::string(temp_suffix);
    // O_NOFOLLOW: a link planted at the temporary name must not redirect the write.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                          static_cast<mode_t>(mode));
    if (fd < 0) return std::unexpected(IoError::from_errno("create", temp));
    return DurableFile(std::move(target), std::move(temp), fd);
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
    const std::byte* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(IoError::from_errno("write", temp_));
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return {};
}

std::expected<void, IoError> DurableFile::write(std::string_view bytes) {
    return write(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

std::expected<void, IoError> DurableFile::commit() {
    if (::fsync(fd_) != 0) return std::unexpected(IoError::from_errno("flush", temp_));
    if (::close(std::exchange(fd_, -1)) != 0) {
        auto error = IoError::from_errno("close", temp_);
        ::unlink(temp_.c_str());
        return std::unexpected(error);
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        auto error = IoError::from_errno("replace", target_);
        ::unlink(temp_.c_str());
        return std::unexpected(error);
    }
    return sync_directory(parent_or_dot(target_));
}

std::expected<void, IoError> replace_file(const std::filesystem::path& target, std::string_view bytes,
                                          std::string_view temp_suffix, unsigned mode) {
    std::filesystem::path temp_name = target.filename();
    temp_name += std::string(temp_suffix);
    SiblingWrite how;
    how.folder = parent_or_dot(target);
    how.name = [&](int) { return temp_name.string(); };
    how.exclusive = false;
    how.create_mode = mode;
    how.ignore_folder_flush = false;
    auto replaced = replace_through_sibling(target, bytes, how);
    if (replaced) return {};
    static constexpr const char* operations[] = {"create", "create", "write",   "write", "flush",
                                                 "flush",  "close",  "replace", "flush"};
    const SiblingFailure& failure = replaced.error();
    IoError error{operations[static_cast<int>(failure.step)],
                  failure.step == SiblingStep::rename ? target : failure.path,
                  std::error_code(failure.error, std::generic_category())};
    return std::unexpected(std::move(error));
}

std::expected<void, IoError> sync_directory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(IoError::from_errno("open", dir));
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0) return std::unexpected(IoError::from_errno("flush", dir));
    return {};
}

}  // namespace base
