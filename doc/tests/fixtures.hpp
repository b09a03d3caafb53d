#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/zip_writer.hpp"
#include "base/json_parse.hpp"
#include "doc/package_contents.hpp"
#include "doc/project_file_error.hpp"
#include "doc_format/chunk_map.hpp"

namespace doc {

// Lets test failures show the error's variant and fields.
inline void PrintTo(const ProjectFileError& error, std::ostream* out) {
    *out << error.debug_string();
}

}  // namespace doc

namespace doc::fixtures {

inline std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

inline doc_format::ChunkBytes shared_bytes(std::vector<std::uint8_t> bytes) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

inline base::json::Value json(std::string_view text) {
    return base::json::parse(text).value().value;
}

// Bytes that look like a JPEG picture.
inline std::vector<std::uint8_t> jpeg_like(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t state = seed * 2654435761u + 1;
    for (auto& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    bytes[0] = 0xFF, bytes[1] = 0xD8, bytes[2] = 0xFF;
    return bytes;
}

// A document with one part, a picture chunk and a compressible one.
inline PackageContents sample_contents() {
    PackageContents contents;
    contents.document = json(R"({"layout":{"pages":[]},"settings":{"units":"points"},"assets":{}})");
    contents.parts.emplace("notes", json(R"({"text":"hello"})"));
    doc_format::add_chunk(contents.chunks, "jpg", shared_bytes(jpeg_like(3000, 1)));
    doc_format::add_chunk(contents.chunks, "bin", shared_bytes(std::vector<std::uint8_t>(5000, 7)));
    return contents;
}

// A folder of its own, removed with what is in it.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "doc-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

inline std::vector<std::byte> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* begin = reinterpret_cast<const std::byte*>(chars.data());
    return {begin, begin + chars.size()};
}

inline void write_file(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// One entry of a hand-made container.
struct RawEntry {
    std::string name;
    std::string data;
    archive::Compression compression = archive::Compression::Stored;
};

inline std::vector<std::byte> make_zip(const std::vector<RawEntry>& entries) {
    archive::MemorySink sink;
    archive::ZipWriter zip(sink);
    for (const RawEntry& entry : entries) {
        archive::EntryOptions options;
        options.compression = entry.compression;
        (void)zip.add(entry.name, std::as_bytes(std::span(entry.data)), options);
    }
    (void)zip.finish();
    return sink.take();
}

}  // namespace doc::fixtures
