#include "layout/epub/epub_page_targets.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "layout/compose/composition_cache.hpp"
#include "layout/epub/epub_content.hpp"
#include "layout/epub/epub_pictures.hpp"
#include "layout/model/block_paragraphs.hpp"
#include "layout/scene/export_job_context.hpp"
#include "text_engine/font_collection.hpp"

namespace layout::epub {

using namespace layout::model;

namespace {

// The pages the text of the stories, their frames and the pictures link to.
std::set<std::uint64_t> linked_pages(const Document& document) {
    std::set<std::uint64_t> pages;
    for (const auto& story : document.stories) {
        for (const Block& block : story->blocks) {
            for_each_run(block, [&](const Run& run) {
                if (const auto* page = run.link ? std::get_if<PageLink>(&*run.link) : nullptr)
                    pages.insert(page->index);
            });
        }
    }
    // Frames and pictures on the pages that link to one.
    for (const Page& page : document.pages) {
        std::vector<const Item*> items;
        collect_visible_items(document, *page.items, items);
        for (const Item* item : items)
            if (const auto* to = item->link ? std::get_if<PageLink>(&*item->link) : nullptr)
                pages.insert(to->index);
    }
    return pages;
}

// The first block of the story a frame of its thread holds, its lines' or its tables' cells'.
std::optional<std::size_t> first_block_in(const compose::ComposedStory& story, std::uint64_t frame) {
    std::size_t first = std::numeric_limits<std::size_t>::max();
    for (const compose::StoryLine& line : story.lines) {
        if (line.chain_frame != frame) continue;
        first = std::min<std::size_t>(first, line.block);
        break;
    }
    for (const compose::TableLayout& table : story.table_layouts)
        if (std::ranges::any_of(table.cells, [&](const auto& cell) { return cell.frame == frame; }))
            first = std::min<std::size_t>(first, table.block);
    if (first == std::numeric_limits<std::size_t>::max()) return std::nullopt;
    return first;
}

// The page's target: its first picture or text frame from the top that shows something.
std::optional<PageTarget> target_on(const Document& document, const Page& page,
                                    const std::vector<compose::ComposedStory>& composed) {
    std::vector<const Item*> items;
    collect_visible_items(document, *page.items, items);
    sort_items_by_top(items);
    for (const Item* item : items) {
        if (const auto* image = as_image_frame(*item);
            image && image->asset && book_shows_picture(document, *image->asset))
            return PageTarget{0, 0, item};
        const auto* text = as_text_frame(*item);
        if (!text) continue;
        for (const compose::ComposedStory& story : composed) {
            if (story.story_id != text->story || story.template_page) continue;
            for (std::uint64_t f = 0; f < story.frames.size(); ++f) {
                if (story.frames[f].item_id != item->id) continue;
                if (const auto block = first_block_in(story, f))
                    return PageTarget{text->story, *block, nullptr};
            }
        }
    }
    return std::nullopt;
}

PageTargets targets_of(const Document& document, const std::set<std::uint64_t>& pages,
                       const std::vector<compose::ComposedStory>& composed) {
    PageTargets targets;
    for (const std::uint64_t page : pages) {
        if (page >= document.pages.size()) continue;
        if (auto target = target_on(document, document.pages[page], composed)) targets.emplace(page, *target);
    }
    return targets;
}

}  // namespace

PageTargets page_targets(const Document& document, const std::vector<compose::ComposedStory>& composed) {
    return targets_of(document, linked_pages(document), composed);
}

PageTargets page_targets(const Document& document) {
    const std::set<std::uint64_t> pages = linked_pages(document);
    if (pages.empty()) return {};
    compose::LayoutContext context(text_engine::scan_system_fonts());
    return targets_of(document, pages, scene::export_job_context(context, "", document));
}

std::string epub_page_id(std::uint64_t page) {
    return fmt::format("page-{}", page + 1);
}

}  // namespace layout::epub
