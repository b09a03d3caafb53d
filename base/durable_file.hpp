#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <span>
#include <string_view>

#include "base/file_io.hpp"
#include "base/io_error.hpp"

namespace base {

// Writes a file so that a crash leaves either the old or the new content, never a mix: the bytes go
// to a temporary sibling, which is flushed to disk, renamed over the target, and the folder flushed.
// The sibling has a fresh name and is made new, so nothing put in the folder beforehand is written
// through.
class DurableFile {
  public:
    static std::expected<DurableFile, IoError> create(std::filesystem::path target, unsigned mode = 0644);
    DurableFile(DurableFile&& other) noexcept;
    DurableFile& operator=(DurableFile&& other) noexcept;
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;
    // An uncommitted file is removed, leaving the target as it was.
    ~DurableFile();

    std::expected<void, IoError> write(std::span<const std::byte> bytes);
    std::expected<void, IoError> write(std::string_view bytes);
    std::expected<void, IoError> commit();

    const std::filesystem::path& temp_path() const { return temp_; }
    int fd() const { return fd_; }

  private:
    DurableFile(std::filesystem::path target, std::filesystem::path temp, int fd);
    void discard();

    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
};

// The whole replacement in one call, made in the target's folder as `open_own_folder` opens it: a
// link or pipe left at the target's name is replaced, never written through nor waited on.
std::expected<void, IoError> replace_file(const std::filesystem::path& target, std::string_view bytes,
                                          unsigned mode = 0644);

}  // namespace base
