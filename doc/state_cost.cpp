#include "doc/state_cost.hpp"

#include <variant>

namespace doc {

std::uint64_t document_state_cost(const doc_format::DocumentState& state) {
    const layout::model::Document& document = state.layout;
    std::uint64_t cost = 4096;
    for (const auto& story : document.stories) {
        for (const layout::model::Block& block : story->blocks) {
            if (const auto* table = std::get_if<layout::model::Table>(&block)) {
                cost += 160 * table->cells.size();
                continue;
            }
            const auto& para = std::get<layout::model::Para>(block);
            cost += 128;
            for (const layout::model::Run& run : para.runs) cost += 64 + run.text.size();
        }
    }
    for (const layout::model::Page& page : document.pages) cost += 200 + 400 * page.items->size();
    return cost;
}

}  // namespace doc
