#include "layout/compose/frame_queries.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "layout/compose/heading_text.hpp"
#include "layout/compose/word_chars.hpp"
#include "layout/model/text_format.hpp"

namespace layout::compose {
namespace {

// The contents level the paragraph's style chain sets, the style nearest the paragraph winning.
std::optional<std::uint8_t> contents_level(const model::Styles& styles, const model::Para& para) {
    for (const model::ParagraphStyle* style : model::style_chain(styles.sheet.paragraph_styles, para.style)) {
        for (const model::ParaExtras& extras : styles.paragraph_extras) {
            if (extras.id == style->id) {
                if (extras.toc_level) return extras.toc_level;
                break;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<PlacedHeading> collect_styled_paragraphs(const std::vector<ComposedStory>& composed,
                                                     const model::Document& document) {
    std::vector<PlacedHeading> headings;
    for (const ComposedStory& laid_out : composed) {
        if (laid_out.template_page) continue;
        const auto story = std::find_if(document.stories.begin(), document.stories.end(),
                                        [&](const auto& s) { return s->id == laid_out.story_id; });
        if (story == document.stories.end()) continue;
        const auto& blocks = (*story)->blocks;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const auto* para = std::get_if<model::Para>(&blocks[i]);
            if (para == nullptr) continue;
            const std::optional<std::uint8_t> level = contents_level(document.styles, *para);
            if (!level || i >= laid_out.placements.size() || laid_out.placements[i].placed == 0) continue;
            std::string text = heading_text(*para);
            if (text.empty()) continue;
            const BlockPlacement& placement = laid_out.placements[i];
            headings.push_back({std::move(text), placement.page_index, *level, placement.y});
        }
    }
    std::stable_sort(headings.begin(), headings.end(), [](const PlacedHeading& a, const PlacedHeading& b) {
        if (a.page != b.page) return a.page < b.page;
        return total_order_key(a.y) < total_order_key(b.y);
    });
    return headings;
}

std::vector<model::Id> overset_stories(const std::vector<ComposedStory>& composed) {
    std::vector<model::Id> ids;
    for (const ComposedStory& laid_out : composed) {
        if (!laid_out.overset) continue;
        if (ids.empty() || ids.back() != laid_out.story_id) ids.push_back(laid_out.story_id);
    }
    return ids;
}

}  // namespace layout::compose
