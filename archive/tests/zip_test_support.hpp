#pragma once

#include "archive/zip_reader.hpp"
#include "archive/zip_writer.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace archive::testing {

inline std::vector<std::byte> bytes_of(std::string_view text) {
    const auto b = std::as_bytes(std::span(text.data(), text.size()));
    return {b.begin(), b.end()};
}

inline std::string text_of(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline EntryOptions with(Compression compression, std::optional<int> level = std::nullopt) {
    EntryOptions options;
    options.compression = compression;
    options.level = level;
    return options;
}

// Text that compresses like real markup, different for each seed.
std::string sample_text(std::size_t size, unsigned seed = 1);

struct NamedData {
    std::string name;
    std::string data;
    EntryOptions options = {};
};

std::vector<std::byte> write_archive(const std::vector<NamedData>& entries);

// The whole entry, read into a buffer one byte larger than declared; fails the test on error.
std::string read_whole(const ZipReader& reader, const Entry& entry);

// A fresh folder under the test temporary directory, removed when the object dies.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& name, std::span<const std::byte> bytes) const;

  private:
    std::filesystem::path path_;
};

bool have_tool(const char* name);
// Runs a shell command, giving its exit status and what it printed.
std::pair<int, std::string> run(const std::string& command);

// Little-endian access to raw archive bytes, for crafting damaged archives.
std::uint32_t get32(const std::vector<std::byte>& b, std::size_t at);
std::uint16_t get16(const std::vector<std::byte>& b, std::size_t at);
void put16(std::vector<std::byte>& b, std::size_t at, std::uint16_t v);
void put32(std::vector<std::byte>& b, std::size_t at, std::uint32_t v);
// Offsets of the end record, of entry i's central header and of its local header.
std::size_t end_record_at(const std::vector<std::byte>& b);
std::size_t central_header_at(const std::vector<std::byte>& b, std::size_t index);
std::size_t local_header_at(const std::vector<std::byte>& b, std::size_t index);

}  // namespace archive::testing
