#pragma once

#include "archive/error.hpp"
#include "base/regular_file.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace archive {

// The bytes an archive is read from: a caller's span, a buffer the reader owns, or an open file.
class Source {
  public:
    static Source borrowed(std::span<const std::byte> bytes);
    static Source owned(std::vector<std::byte> bytes);
    static std::expected<Source, Error> file(const std::filesystem::path& path);
    // A file the caller opened; `path` names it in error texts.
    static Source opened(base::RegularFile file, std::string path);

    std::uint64_t size() const { return size_; }

    // The whole archive in memory, or null for a file.
    const std::byte* view() const { return view_; }

    // Copies the bytes at [offset, offset + out.size()); the range must lie inside the archive.
    std::expected<void, Error> read(std::uint64_t offset, std::span<std::byte> out) const;

  private:
    struct File;
    std::shared_ptr<const std::vector<std::byte>> owned_;
    std::shared_ptr<File> file_;
    const std::byte* view_ = nullptr;
    std::uint64_t size_ = 0;
};

}  // namespace archive
