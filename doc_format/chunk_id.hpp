#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace doc_format {

// The BLAKE3 digest of a chunk's bytes. Ids order byte by byte as unsigned bytes, which is also the
// order of their text form.
struct ChunkId {
    std::array<std::uint8_t, 32> bytes{};
    friend auto operator<=>(const ChunkId&, const ChunkId&) = default;
};

ChunkId hash_chunk(std::span<const std::uint8_t> bytes);

// 64 lowercase hexadecimal digits.
std::string chunk_id_hex(const ChunkId& id);

// The id whose text form is exactly `text`; none for any other text (uppercase digits included).
std::optional<ChunkId> parse_chunk_id(std::string_view text);

// A chunk kind that breaks the rule: 1 to 16 characters from a to z and 0 to 9.
struct BadChunkKind {
    std::string kind;
    std::string to_string() const { return "bad chunk kind " + kind; }
    friend bool operator==(const BadChunkKind&, const BadChunkKind&) = default;
};

std::expected<std::string, BadChunkKind> parse_chunk_kind(std::string_view text);

}  // namespace doc_format
