#include "doc/state_cost.hpp"

#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/chunk_memo.hpp"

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

std::uint64_t page_cost(const layout::model::Page& page) {
    return 200 + 400 * page.items->size();
}

std::uint64_t pages_cost(const layout::model::Document& document) {
    std::uint64_t cost = 0;
    for (const layout::model::Page& page : document.pages) cost += page_cost(page);
    return cost;
}

// The costs of a chunked list by chunk.
template <typename T>
using ChunkCosts = base::ChunkMemo<T, std::uint64_t>;
using StoryCosts = ChunkCosts<layout::model::Block>;
using PageCosts = ChunkCosts<layout::model::Page>;

// A list's cost, counting again only the chunks it does not share with the one counted last.
template <typename T, typename Cost>
std::uint64_t list_cost(const base::CowVector<T>& list, ChunkCosts<T>& costs, Cost cost_of) {
    std::uint64_t cost = 0;
    for (const std::uint64_t chunk : costs.update(list, [&](std::span<const T> elements) {
             std::uint64_t sum = 0;
             for (const T& element : elements) sum += cost_of(element);
             return sum;
         }))
        cost += chunk;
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
        PageCosts pages;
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
            cost += list_cost(story->blocks, costs, block_cost);
            kept.insert_or_assign(story->id, std::move(costs));
        }
        memo->stories = std::move(kept);
        return cost + list_cost(state.layout.pages, memo->pages, page_cost);
    };
}

}  // namespace doc
