#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "archive/zip_reader.hpp"
#include "doc/package_container.hpp"
#include "doc/tests/fixtures.hpp"

namespace doc::fixtures {

// The entries of a container as written, to be changed and packed again.
inline std::vector<RawEntry> entries_of(const std::vector<std::byte>& zip_bytes) {
    const auto zip = archive::ZipReader::open_memory(zip_bytes).value();
    std::vector<RawEntry> entries;
    for (const archive::Entry& entry : zip.entries()) {
        std::string data(entry.size, '\0');
        (void)zip.read(entry, std::as_writable_bytes(std::span(data)));
        const auto compression = entry.method == archive::method_stored ? archive::Compression::Stored
                                 : entry.method == archive::method_zstd ? archive::Compression::Zstd
                                                                        : archive::Compression::Deflate;
        entries.push_back({entry.name, std::move(data), compression});
    }
    return entries;
}

inline std::vector<std::byte> package_bytes(const PackageContents& contents, std::uint64_t now = 1000) {
    archive::MemorySink sink;
    (void)write_package_container(sink, contents, now);
    return sink.take();
}

inline RawEntry* find_entry(std::vector<RawEntry>& entries, std::string_view prefix) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const RawEntry& e) { return e.name.starts_with(prefix); });
    return found == entries.end() ? nullptr : &*found;
}

inline void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

inline void put_u32(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::byte>(value >> (8 * i));
}

// Makes the entry claim another uncompressed size, in its local header and in the directory.
inline void patch_declared_size(std::vector<std::byte>& bytes, std::string_view name, std::uint32_t size) {
    const auto zip = archive::ZipReader::open_memory(bytes).value();
    put_u32(bytes, zip.find(name)->local_offset + 22, size);
    for (std::size_t at = 0; at + 46 < bytes.size(); ++at) {
        if (std::memcmp(&bytes[at], "PK\x01\x02", 4) != 0) continue;
        const std::size_t length =
            std::to_integer<std::size_t>(bytes[at + 28]) | std::to_integer<std::size_t>(bytes[at + 29]) << 8;
        if (std::string_view(reinterpret_cast<const char*>(&bytes[at + 46]), length) == name)
            put_u32(bytes, at + 24, size);
    }
}

}  // namespace doc::fixtures
