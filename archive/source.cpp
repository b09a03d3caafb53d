#include "archive/source.hpp"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace archive {

struct Source::File {
    int fd = -1;
    std::string path;
    ~File() {
        if (fd >= 0) ::close(fd);
    }
};

Source Source::borrowed(std::span<const std::byte> bytes) {
    Source s;
    s.view_ = bytes.data();
    s.size_ = bytes.size();
    return s;
}

Source Source::owned(std::vector<std::byte> bytes) {
    Source s;
    s.owned_ = std::make_shared<const std::vector<std::byte>>(std::move(bytes));
    s.view_ = s.owned_->data();
    s.size_ = s.owned_->size();
    return s;
}

std::expected<Source, Error> Source::file(const std::filesystem::path& path) {
    auto file = std::make_shared<File>();
    file->path = path.string();
    do {
        file->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (file->fd < 0 && errno == EINTR);
    if (file->fd < 0) {
        return std::unexpected(
            Error::io(fmt::format("cannot open {}: {}", file->path, std::strerror(errno))));
    }
    struct stat st {};
    if (::fstat(file->fd, &st) != 0) {
        return std::unexpected(
            Error::io(fmt::format("cannot read {}: {}", file->path, std::strerror(errno))));
    }
    if (!S_ISREG(st.st_mode)) {
        return std::unexpected(Error::io(fmt::format("{} is not a regular file", file->path)));
    }
    Source s;
    s.file_ = std::move(file);
    s.size_ = static_cast<std::uint64_t>(st.st_size);
    return s;
}

std::expected<void, Error> Source::read(std::uint64_t offset, std::span<std::byte> out) const {
    if (offset > size_ || out.size() > size_ - offset) {
        return std::unexpected(Error::io("read past the end of the archive"));
    }
    if (view_ != nullptr) {
        if (!out.empty()) std::memcpy(out.data(), view_ + offset, out.size());
        return {};
    }
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got =
            ::pread(file_->fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(
                Error::io(fmt::format("cannot read {}: {}", file_->path, std::strerror(errno))));
        }
        if (got == 0) {
            return std::unexpected(Error::io(fmt::format("{} became shorter while being read", file_->path)));
        }
        done += static_cast<std::size_t>(got);
    }
    return {};
}

}  // namespace archive
