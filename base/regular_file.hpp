#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "base/try.hpp"

namespace base {

// Why a file could not be opened or read: the system's reason, or that it is no regular file.
struct FileError {
    std::error_code code;
    std::string text;  // the system's own message, or "not a regular file"
};

// A regular file open for reading. It is opened without waiting, so a FIFO or a device named like a
// document is refused at once instead of blocking the caller.
class RegularFile {
  public:
    static std::expected<RegularFile, FileError> open(const std::filesystem::path& path);
    // Takes the descriptor over and checks it; it is closed on failure too.
    static std::expected<RegularFile, FileError> adopt(int fd);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    int fd() const { return fd_; }
    std::uint64_t size() const { return size_; }  // when opened
    // Gives the descriptor up to the caller.
    int release();

    // Reads from `offset` until `out` is full or the file ends; gives the bytes read.
    std::expected<std::size_t, FileError> read_at(std::uint64_t offset, std::span<std::byte> out) const;

    // The whole file, but never more than `limit` + 1 bytes, so that a file grown past its limit since it
    // was opened shows as longer than the limit. The buffer starts at the size the file had when opened.
    template <typename Byte>
    std::expected<std::vector<Byte>, FileError> read_all(std::uint64_t limit) const;

  private:
    RegularFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

template <typename Byte>
std::expected<std::vector<Byte>, FileError> RegularFile::read_all(std::uint64_t limit) const {
    static_assert(sizeof(Byte) == 1);
    const std::uint64_t most = limit == UINT64_MAX ? limit : limit + 1;
    std::uint64_t capacity = size_ < most ? size_ + 1 : most;
    std::vector<Byte> bytes(static_cast<std::size_t>(capacity));
    std::uint64_t filled = 0;
    for (;;) {
        const std::span<std::byte> rest(reinterpret_cast<std::byte*>(bytes.data()) + filled,
                                        static_cast<std::size_t>(capacity - filled));
        BASE_TRY_INTO(got, read_at(filled, rest));
        filled += *got;
        if (filled < capacity || capacity == most) break;
        capacity = capacity > most / 2 ? most : capacity * 2;
        bytes.resize(static_cast<std::size_t>(capacity));
    }
    bytes.resize(static_cast<std::size_t>(filled));
    return bytes;
}

// Why a file of bounded size was not read whole: larger than its limit (also when it grew while read),
// or the file's own error.
struct BoundedReadError {
    bool too_large = false;
    FileError file;
};

// The whole regular file at `path` when it holds at most `limit` bytes; a larger one is refused unread.
template <typename Byte>
std::expected<std::vector<Byte>, BoundedReadError> read_file_bounded(const std::filesystem::path& path,
                                                                     std::uint64_t limit) {
    auto file = RegularFile::open(path);
    if (!file) return std::unexpected(BoundedReadError{false, std::move(file.error())});
    if (file->size() > limit) return std::unexpected(BoundedReadError{true, {}});
    auto bytes = file->template read_all<Byte>(limit);
    if (!bytes) return std::unexpected(BoundedReadError{false, std::move(bytes.error())});
    if (bytes->size() > limit) return std::unexpected(BoundedReadError{true, {}});
    return std::move(*bytes);
}

}  // namespace base
