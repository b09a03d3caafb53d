#include "doc/entry_name.hpp"

#include <array>

#include <fmt/format.h>

#include "base/try.hpp"

namespace doc {

namespace {

bool lower_or_digit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool allowed_name_byte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x21 && byte <= 0x7E && c != ':' && c != '\\';
}

ProjectFileError bad_name(std::string_view what, std::string_view name) {
    return ProjectFileError::damaged(fmt::format("{} {}", what, name));
}

EntryName entry(EntryName::Class cls, std::string name = {}, std::string kind = {},
                doc_format::ChunkId id = {}) {
    EntryName out;
    out.cls = cls;
    out.name = std::move(name);
    out.kind = std::move(kind);
    out.chunk_id = id;
    return out;
}

constexpr std::string_view parts_prefix = "parts/";
constexpr std::string_view chunks_prefix = "chunks/";
constexpr std::string_view json_suffix = ".json";

}  // namespace

bool valid_part_name(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (const char c : text)
        if (!lower_or_digit(c) && c != '_' && c != '-') return false;
    return true;
}

std::expected<std::string, ProjectFileError> parse_chunk_kind(std::string_view text) {
    auto kind = doc_format::parse_chunk_kind(text);
    if (!kind) return std::unexpected(ProjectFileError::damaged(kind.error().to_string()));
    return std::move(*kind);
}

std::expected<EntryName, ProjectFileError> parse_entry_name(std::string_view name) {
    using Class = EntryName::Class;
    if (name == "mimetype") return entry(Class::Mimetype);
    if (name == "manifest.json") return entry(Class::Manifest);
    if (name == "document.json") return entry(Class::Document);
    if (name == "thumbnail.png") return entry(Class::Thumbnail);

    if (name.empty() || name.size() > 200) return std::unexpected(bad_name("entry name", name));
    for (const char c : name)
        if (!allowed_name_byte(c)) return std::unexpected(bad_name("entry name", name));
    if (name.front() == '/') return std::unexpected(bad_name("entry name", name));

    std::string_view rest = name;
    const bool directory = rest.back() == '/';
    if (directory) rest.remove_suffix(1);
    // Every piece between slashes must be a real name: no "", "." or "..".
    for (std::size_t start = 0;;) {
        const std::size_t slash = rest.find('/', start);
        const std::string_view piece =
            rest.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (piece.empty() || piece == "." || piece == "..")
            return std::unexpected(bad_name("entry name", name));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (directory) return entry(Class::Directory);

    if (name.starts_with(parts_prefix)) {
        if (name.size() < parts_prefix.size() + json_suffix.size() + 1 || !name.ends_with(json_suffix))
            return std::unexpected(bad_name("part name", name));
        const std::string_view part =
            name.substr(parts_prefix.size(), name.size() - parts_prefix.size() - json_suffix.size());
        if (!valid_part_name(part)) return std::unexpected(bad_name("part name", name));
        return entry(Class::Part, std::string(part));
    }

    if (name.starts_with(chunks_prefix)) {
        const std::string_view tail = name.substr(chunks_prefix.size());
        const std::size_t dot = tail.find('.');
        if (dot == std::string_view::npos) return std::unexpected(bad_name("chunk name", name));
        const auto id = doc_format::parse_chunk_id(tail.substr(0, dot));
        if (!id) return std::unexpected(bad_name("chunk name", name));
        BASE_TRY_INTO(kind, parse_chunk_kind(tail.substr(dot + 1)));
        return entry(Class::Chunk, {}, std::move(*kind), *id);
    }

    return entry(Class::Other, std::string(name));
}

EntryCompression entry_compression(std::string_view kind, std::uint64_t size) {
    static constexpr std::array<std::string_view, 20> packed_kinds = {
        "png", "jpg", "jpeg", "gif", "webp", "avif", "heic", "ogg", "opus", "mp3",
        "m4a", "aac", "flac", "mp4", "mov",  "zst",  "lz4",  "zip", "woff", "woff2"};
    for (const std::string_view packed : packed_kinds)
        if (kind == packed) return EntryCompression::Stored;
    return size >= 256 ? EntryCompression::Zstd : EntryCompression::Stored;
}

std::string chunk_entry_name(const doc_format::ChunkId& id, std::string_view kind) {
    return fmt::format("chunks/{}.{}", doc_format::chunk_id_hex(id), kind);
}

std::string part_entry_name(std::string_view name) {
    return fmt::format("parts/{}.json", name);
}

}  // namespace doc
