#include "layout/compose/autoflow.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/try.hpp"
#include "layout/compose/document_composition.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/pages.hpp"
#include "layout/model/threading.hpp"

namespace layout::compose {

namespace {

constexpr std::uint64_t kMostPages = 10'000;

using model::ModelError;

const ComposedStory* find_composed(const std::vector<ComposedStory>& stories, model::Id story) {
    for (const ComposedStory& composed : stories)
        if (composed.story_id == story && !composed.template_page) return &composed;
    return nullptr;
}

std::uint64_t placed_blocks(const ComposedStory& composed) {
    return static_cast<std::uint64_t>(std::count_if(composed.placements.begin(), composed.placements.end(),
                                                    [](const auto& p) { return p.placed != 0; }));
}

std::expected<std::size_t, ModelError> page_holding(const model::Document& document, model::Id frame) {
    for (std::size_t p = 0; p < document.pages.size(); ++p)
        if (model::find_item(*document.pages[p].items, frame) != nullptr) return p;
    for (const model::Master& master : document.masters)
        if (model::find_item(*master.left.items, frame) != nullptr ||
            model::find_item(*master.right.items, frame) != nullptr)
            return std::unexpected(ModelError::TemplateTextAddsPages);
    return std::unexpected(ModelError::NoSuchItem);
}

model::Rect margin_frame(const model::Document& document, std::size_t page) {
    const model::Setup& setup = document.setup;
    const auto& size = document.pages[page].size;
    const double width = size ? size->width : setup.width;
    const double height = size ? size->height : setup.height;
    double left = setup.margins.inside;
    double right = setup.margins.outside;
    if (setup.facing && page % 2 == 1) std::swap(left, right);
    const double x0 = left;
    const double y0 = setup.margins.top;
    return {x0, y0, std::max(width - right, x0), std::max(height - setup.margins.bottom, y0)};
}

// A text frame of the story among the page's own items.
std::optional<model::Id> frame_of_story(const model::Document& document, std::size_t page, model::Id story) {
    for (const model::Item& item : *document.pages[page].items)
        if (const model::TextFrame* text = model::as_text_frame(item); text && text->story == story)
            return item.id;
    return std::nullopt;
}

bool frame_holds_content(const ComposedStory& composed, std::uint64_t frame) {
    for (const StoryLine& line : composed.lines)
        if (line.chain_frame == frame) return true;
    for (const TableLayout& table : composed.table_layouts)
        for (const TableFragment& fragment : table.fragments)
            if (fragment.frame == frame) return true;
    return false;
}

// Trailing new pages that hold nothing but their own empty new frame.
std::vector<std::size_t> surplus_pages(const model::Document& document, const ComposedStory& composed,
                                       const std::vector<model::Id>& new_frames) {
    std::vector<std::size_t> out;
    for (auto it = new_frames.rbegin(); it != new_frames.rend(); ++it) {
        const auto chain = std::find_if(composed.frames.begin(), composed.frames.end(),
                                        [&](const ChainFrame& f) { return f.item_id == *it; });
        if (chain == composed.frames.end()) continue;
        if (frame_holds_content(composed, static_cast<std::uint64_t>(chain - composed.frames.begin()))) break;
        const std::uint64_t page = chain->page_index;
        if (page >= document.pages.size()) continue;
        const auto& items = *document.pages[page].items;
        if (items.size() == 1 && items.front().id == *it) out.push_back(page);
    }
    return out;
}

}  // namespace

std::uint64_t autoflow_page_estimate(std::uint64_t blocks, std::uint64_t placed, std::uint64_t frames,
                                     std::uint64_t added, std::uint64_t pages) {
    const std::uint64_t unplaced = blocks > placed ? blocks - placed : 0;
    const std::uint64_t per = std::max<std::uint64_t>(placed, 1);
    std::uint64_t n = ((unplaced + 1) * frames + per - 1) / per;
    n = std::max<std::uint64_t>(n, 1);
    n = std::min(n, added < kMostAutoflowPages ? kMostAutoflowPages - added : 0);
    return std::min(n, pages < kMostPages ? kMostPages - pages : 0);
}

std::expected<std::uint64_t, ModelError> autoflow(model::Document& document, model::Id story_id,
                                                  LayoutContext& context, const CompositionJob& job) {
    std::uint64_t added = 0;
    std::vector<model::Id> new_frames;
    for (;;) {
        const std::vector<ComposedStory> stories = compose_document(context, document, job);
        const ComposedStory* composed = find_composed(stories, story_id);
        if (composed == nullptr) return added;
        if (!composed->overset) {
            if (added == 0) return 0;
            const std::vector<std::size_t> marked = surplus_pages(document, *composed, new_frames);
            if (marked.empty() || marked.size() >= document.pages.size()) return added;
            if (!model::delete_pages(document, marked)) return std::unexpected(ModelError::NeedsOnePage);
            return added - marked.size();
        }
        if (added >= kMostAutoflowPages) return added;
        const std::uint64_t n = autoflow_page_estimate(composed->placements.size(), placed_blocks(*composed),
                                                       composed->frames.size(), added, document.pages.size());
        if (document.pages.size() > kMostPages - 1) return std::unexpected(ModelError::PageLimit);

        const model::Story* story = model::find_story(document, story_id);
        if (story == nullptr || story->frames.empty()) return std::unexpected(ModelError::NoSuchStory);
        model::Id last = story->frames.back();
        BASE_TRY_INTO(holder, page_holding(document, last));
        const std::optional<model::Id> master = document.pages[*holder].master;
        BASE_TRY_INTO(first, model::insert_pages(document, *holder, n, master));

        for (std::size_t i = *first; i < *first + n; ++i) {
            // In a document with a text frame on every page the new page already continues the story in
            // its own frame; a second frame over it would take the text out of order.
            if (const auto primary = frame_of_story(document, i, story_id)) {
                last = *primary;
                new_frames.push_back(*primary);
                ++added;
                continue;
            }
            BASE_TRY_INTO(frame, model::add_page_text_frame(document, i, margin_frame(document, i), {}));
            if (model::Item* item = model::find_layout_item_mut(document, *frame))
                if (model::TextFrame* text = model::as_text_frame(*item))
                    text->columns = document.setup.columns;
            BASE_TRY(model::thread_frames(document, last, *frame));
            last = *frame;
            new_frames.push_back(*frame);
            ++added;
        }
    }
}

}  // namespace layout::compose
