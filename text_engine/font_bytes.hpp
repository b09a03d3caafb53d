#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace text_engine {

// The bytes of one font file, read (never mapped, so a file replaced on disk cannot fault the program).
struct FontBytes {
    std::string path;
    std::vector<std::uint8_t> bytes;

    std::span<const std::uint8_t> span() const { return bytes; }
};

// The file's bytes, shared by the whole process: equal path, size and modification time give the
// same copy while anyone holds it. None when the file cannot be read.
std::shared_ptr<const FontBytes> read_font_bytes(const std::string& path);

// Wraps bytes already in memory (tests, fuzzing); not shared.
std::shared_ptr<const FontBytes> font_bytes_from_memory(std::vector<std::uint8_t> bytes,
                                                        std::string name = {});

// At most `count` leading bytes of a file, for telling fonts from other files cheaply.
std::vector<std::uint8_t> read_file_prefix(const std::string& path, std::size_t count);

}  // namespace text_engine
