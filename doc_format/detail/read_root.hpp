#pragma once

#include <expected>
#include <map>
#include <string>

#include "doc_format/chunk_id.hpp"
#include "doc_format/chunk_map.hpp"
#include "doc_format/detail/read.hpp"
#include "doc_format/document_state.hpp"
#include "doc_format/limits.hpp"

// The content root around the layout, shared by the reader of a parsed root and the reader of its text.
namespace doc_format::detail {

struct Root {
    const Value* layout = nullptr;
    Settings settings;
    std::map<std::string, ChunkId, std::less<>> assets;
    model::Extra extra;
};

Read<Root> read_root(const Value& value);

// The state of a root and its layout's document, read: pictures attached from `chunks`, limits checked.
// The error is the text to show.
std::expected<DocumentState, std::string> finish_content(Root root, model::Document document,
                                                         const ChunkMap& chunks, ReadFacts facts = {});

}  // namespace doc_format::detail
