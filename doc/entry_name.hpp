#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>

#include "doc/project_file_error.hpp"
#include "doc_format/chunk_id.hpp"

namespace doc {

// 1 to 64 characters from a to z, 0 to 9, "_" and "-".
bool valid_part_name(std::string_view text);

// The chunk kind itself, or Damaged "bad chunk kind {kind}".
std::expected<std::string, ProjectFileError> parse_chunk_kind(std::string_view text);

// The role of a container entry, by its name.
struct EntryName {
    enum class Class : std::uint8_t {
        Mimetype,
        Manifest,
        Document,
        Thumbnail,
        Part,
        Chunk,
        Other,
        Directory
    };

    Class cls = Class::Other;
    std::string name;              // the part name, or the whole name for Other
    std::string kind;              // the chunk kind
    doc_format::ChunkId chunk_id;  // for Chunk

    friend bool operator==(const EntryName&, const EntryName&) = default;
};

std::expected<EntryName, ProjectFileError> parse_entry_name(std::string_view name);

// How the writer stores an entry.
enum class EntryCompression : std::uint8_t { Stored, Deflated, Zstd };

// For chunk entries: already-compressed kinds are stored, others compressed once they are worth it.
EntryCompression entry_compression(std::string_view kind, std::uint64_t size);

// The entry name of a chunk: "chunks/{id}.{kind}".
std::string chunk_entry_name(const doc_format::ChunkId& id, std::string_view kind);
// The entry name of a part: "parts/{name}.json".
std::string part_entry_name(std::string_view name);

}  // namespace doc
