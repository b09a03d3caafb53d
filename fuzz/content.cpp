// Any content text either fails to read with an error text, or reads into a document state that
// writes, reads back equal and writes again to the same bytes. Read from its text a part at a time, it
// gives the same state or the same error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "base/json_parse.hpp"
#include "doc_format/chunk_id.hpp"
#include "doc_format/chunk_map.hpp"
#include "doc_format/content.hpp"
#include "doc_format/read_document.hpp"

namespace json = base::json;

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

// Every chunk the picture table names is present, holding a few bytes of its own id, so that reading
// gets past the pictures.
doc_format::ChunkMap chunks_named_by(const json::Value& root) {
    doc_format::ChunkMap chunks;
    if (!root.is_object()) return chunks;
    const json::Value* assets = root.find("assets");
    if (!assets || !assets->is_object()) return chunks;
    for (const auto& member : assets->members()) {
        if (!member.value.is_object()) continue;
        const json::Value* chunk = member.value.find("chunk");
        if (!chunk || !chunk->is_string()) continue;
        const auto id = doc_format::parse_chunk_id(chunk->as_string());
        if (!id) continue;
        auto bytes =
            std::make_shared<const std::vector<std::uint8_t>>(id->bytes.begin(), id->bytes.begin() + 8);
        doc_format::add_chunk(chunks, *id, "bin", std::move(bytes));
    }
    return chunks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = json::parse(text);
    if (!parsed) {
        auto by_text = doc_format::read_content_text(text, {});
        require(!by_text && by_text.error() == parsed.error().to_string());
        return 0;
    }
    const doc_format::ChunkMap chunks = chunks_named_by(parsed->value);
    auto state = doc_format::read_content(parsed->value, chunks);
    auto by_text = doc_format::read_content_text(text, chunks);
    require(by_text.has_value() == state.has_value());
    if (!state) {
        require(!state.error().empty());
        require(by_text.error() == state.error());
        return 0;
    }
    require(doc_format::eq_document(*state, *by_text));
    auto written = doc_format::write_content(*state, {});
    require(written.has_value());
    auto reparsed = json::parse(written->content);
    require(reparsed.has_value());
    auto again = doc_format::read_content(reparsed->value, written->chunks);
    require(again.has_value());
    require(doc_format::eq_document(*state, *again));
    auto rewritten = doc_format::write_content(*again, {});
    require(rewritten.has_value());
    require(rewritten->content == written->content);
    return 0;
}
