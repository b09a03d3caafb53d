#include "doc_format/chunk_id.hpp"

#include "base/blake3.hpp"

namespace doc_format {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

ChunkId hash_chunk(std::span<const std::uint8_t> bytes) {
    return ChunkId{base::blake3(bytes)};
}

std::string chunk_id_hex(const ChunkId& id) {
    return base::to_hex(id.bytes);
}

std::optional<ChunkId> parse_chunk_id(std::string_view text) {
    ChunkId id;
    if (text.size() != 2 * id.bytes.size()) return std::nullopt;
    for (std::size_t i = 0; i < id.bytes.size(); ++i) {
        const int high = hex_value(text[2 * i]);
        const int low = hex_value(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        id.bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return id;
}

std::expected<std::string, BadChunkKind> parse_chunk_kind(std::string_view text) {
    bool valid = !text.empty() && text.size() <= 16;
    for (char c : text) valid = valid && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
    if (!valid) return std::unexpected(BadChunkKind{std::string(text)});
    return std::string(text);
}

}  // namespace doc_format
