#pragma once

#include "archive/entry.hpp"
#include "archive/error.hpp"
#include "archive/source.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace archive {

// What reading one entry into a caller's buffer gave.
struct EntryRead {
    std::size_t size = 0;  // bytes the entry produced into the buffer
    bool whole = false;    // the entry's data ended within the buffer (so its CRC-32 was checked)
};

// A ZIP archive opened from a file or from memory. Opening reads the end record and the central
// directory only; entry data is read on request, into buffers the caller reserves. Reading is const and
// keeps no state between calls, so one reader may serve several threads at once.
class ZipReader {
  public:
    static std::expected<ZipReader, Error> open_file(const std::filesystem::path& path);
    static std::expected<ZipReader, Error> open_opened(base::RegularFile file, std::string path);
    // The caller keeps the bytes alive and unchanged for as long as the reader lives.
    static std::expected<ZipReader, Error> open_memory(std::span<const std::byte> bytes);
    // The reader takes the buffer over.
    static std::expected<ZipReader, Error> open_bytes(std::vector<std::byte> bytes);

    ZipReader(ZipReader&&) = default;
    ZipReader& operator=(ZipReader&&) = default;
    ZipReader(const ZipReader&) = delete;  // the name index points into the entries
    ZipReader& operator=(const ZipReader&) = delete;

    // The entries in directory order.
    std::span<const Entry> entries() const { return entries_; }

    // The first entry whose name (as in Entry::name) equals `name` byte for byte.
    const Entry* find(std::string_view name) const;

    // Checks the entry's local header against the directory and gives the offset where its packed data
    // starts. Encrypted entries fail here.
    std::expected<std::uint64_t, Error> data_offset(const Entry& entry) const;

    // Decodes the entry into `out`, never writing past its end. A size that differs from the declared one
    // is the caller's to judge; output cut at the end of `out` is not checked against the CRC-32.
    std::expected<EntryRead, Error> read(const Entry& entry, std::span<std::byte> out) const;

  private:
    ZipReader() = default;
    static std::expected<ZipReader, Error> open(Source source);

    Source source_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string_view, std::size_t> by_name_;
};

}  // namespace archive
