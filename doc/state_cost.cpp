#include "doc/state_cost.hpp"

#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <variant>
#include <vector>

namespace doc {
namespace {

using layout::model::BlockList;

std::uint64_t block_cost(const layout::model::Block& block) {
    if (const auto* table = std::get_if<layout::model::Table>(&block)) return 160 * table->cells.size();
    const auto& para = std::get<layout::model::Para>(block);
    std::uint64_t cost = 128;
    for (const layout::model::Run& run : para.runs) cost += 64 + run.text.size();
    return cost;
}

std::uint64_t pages_cost(const layout::model::Document& document) {
    std::uint64_t cost = 0;
    for (const layout::model::Page& page : document.pages) cost += 200 + 400 * page.items->size();
    return cost;
}

// The costs of a story's blocks by chunk, with the blocks they were counted from; holding those keeps
// their chunks shared, so none of them is changed in place.
struct StoryCosts {
    BlockList counted;
    std::vector<std::uint64_t> chunks;
};

std::uint64_t chunk_cost(std::span<const layout::model::Block> blocks) {
    std::uint64_t cost = 0;
    for (const layout::model::Block& block : blocks) cost += block_cost(block);
    return cost;
}

std::uint64_t story_cost(const BlockList& blocks, StoryCosts& costs) {
    std::uint64_t cost = 0;
    // After an edit in place, each chunk stands where it stood, the one copied or not.
    if (blocks.chunk_count() == costs.counted.chunk_count()) {
        bool copied = false;
        for (std::size_t c = 0; c < blocks.chunk_count(); ++c) {
            if (blocks.chunk(c).data() != costs.counted.chunk(c).data()) {
                costs.chunks[c] = chunk_cost(blocks.chunk(c));
                copied = true;
            }
            cost += costs.chunks[c];
        }
        // Most stories are untouched by an edit and already held; they are not copied again.
        if (copied) costs.counted = blocks;
        return cost;
    }
    // Otherwise a chunk the counted blocks also hold, wherever it stood there, has the cost counted then.
    const std::vector<std::size_t> counted = matching_chunks(blocks, costs.counted);
    std::vector<std::uint64_t> chunks(blocks.chunk_count());
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        chunks[c] = counted[c] != BlockList::npos ? costs.chunks[counted[c]] : chunk_cost(blocks.chunk(c));
        cost += chunks[c];
    }
    costs.chunks = std::move(chunks);
    costs.counted = blocks;
    return cost;
}

}  // namespace

std::uint64_t document_state_cost(const doc_format::DocumentState& state) {
    const layout::model::Document& document = state.layout;
    std::uint64_t cost = 4096;
    for (const auto& story : document.stories)
        for (const layout::model::Block& block : story->blocks) cost += block_cost(block);
    return cost + pages_cost(document);
}

std::function<std::uint64_t(const doc_format::DocumentState&)> remembering_document_state_cost() {
    struct Memo {
        std::mutex mutex;
        std::unordered_map<layout::model::Id, StoryCosts> stories;
    };
    return [memo = std::make_shared<Memo>()](const doc_format::DocumentState& state) {
        const std::scoped_lock lock(memo->mutex);
        std::unordered_map<layout::model::Id, StoryCosts> kept;
        std::uint64_t cost = 4096;
        for (const auto& story : state.layout.stories) {
            StoryCosts costs;
            if (auto found = memo->stories.find(story->id); found != memo->stories.end()) {
                costs = std::move(found->second);
                memo->stories.erase(found);
            }
            cost += story_cost(story->blocks, costs);
            kept.insert_or_assign(story->id, std::move(costs));
        }
        memo->stories = std::move(kept);
        return cost + pages_cost(state.layout);
    };
}

}  // namespace doc
