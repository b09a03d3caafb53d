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
    // Opened without waiting, so a FIFO with an archive's name is refused instead of blocking.
    auto file = base::RegularFile::open(path);
    if (!file) {
        const bool irregular = file.error().text == "not a regular file";
        return std::unexpected(
            Error::io(irregular ? fmt::format("{} is not a regular file", path.string())
                                : fmt::format("cannot open {}: {}", path.string(), file.error().text)));
    }
    return opened(std::move(*file), path.string());
}

Source Source::opened(base::RegularFile file, std::string path) {
    auto held = std::make_shared<File>();
    held->path = std::move(path);
    Source s;
    s.size_ = file.size();
    held->fd = file.release();
    s.file_ = std::move(held);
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
