#pragma once

#include <variant>

#include "layout/model/story.hpp"

namespace layout::model {

// The block's paragraphs: the paragraph itself, or a table's cell by cell.
template <typename Visit>
void for_each_paragraph(const Block& block, Visit&& visit) {
    if (const auto* para = std::get_if<Para>(&block)) {
        visit(*para);
        return;
    }
    for (const Cell& cell : std::get<Table>(block).cells)
        for (const Para& para : cell.paragraphs) visit(para);
}

// The runs of the block's paragraphs, in that order.
template <typename Visit>
void for_each_run(const Block& block, Visit&& visit) {
    for_each_paragraph(block, [&](const Para& para) {
        for (const Run& run : para.runs) visit(run);
    });
}

}  // namespace layout::model
