#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json_value.hpp"
#include "doc_format/chunk_map.hpp"
#include "doc_format/content.hpp"
#include "layout/model/extra.hpp"

namespace doc {

// A chunk's kind and its shared, never changed bytes.
using PackageChunk = doc_format::Chunk;

// A document as written to and read from the document file, with everything this version does not
// understand kept so that a file read and saved again loses nothing.
struct PackageContents {
    base::json::Value document;                      // "document.json"
    std::map<std::string, base::json::Value> parts;  // "parts/{name}.json", by name
    doc_format::ChunkMap chunks;                     // "chunks/{id}.{kind}", by id
    std::optional<std::vector<std::uint8_t>> thumbnail;
    std::optional<std::uint64_t> created;  // seconds since 1970; none for a document never saved
    std::uint32_t version = 2;
    std::uint32_t min_reader = 2;
    bool newer = false;  // the file read had a version above 2
    layout::model::Extra extra;
    std::map<std::string, layout::model::Extra> part_extra;
    std::map<doc_format::ChunkId, layout::model::Extra> chunk_extra;
    std::map<std::string, std::vector<std::uint8_t>> others;  // entries of unknown role, bytes as read
};

// The contents of a document file for what the content writer produced; fails only if that content is
// not JSON, which the content writer never gives.
std::optional<PackageContents> package_contents_from(doc_format::DocumentContent content);

}  // namespace doc
