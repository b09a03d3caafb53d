#include "layout/epub/epub_frame_links.hpp"

#include <optional>
#include <vector>

#include "layout/epub/epub_content.hpp"

namespace layout::epub {

using namespace layout::model;

std::unordered_map<Id, Link> story_frame_links(const Document& document) {
    // None while a frame without the link of the others is seen.
    std::unordered_map<Id, std::optional<Link>> seen;
    for (const Page& page : document.pages) {
        std::vector<const Item*> items;
        collect_visible_items(document, *page.items, items);
        for (const Item* item : items) {
            const auto* text = as_text_frame(*item);
            if (!text) continue;
            std::optional<Link> link;
            if (item->link) link = *item->link;
            const auto [at, first] = seen.try_emplace(text->story, link);
            if (!first && at->second != link) at->second.reset();
        }
    }
    std::unordered_map<Id, Link> links;
    for (const auto& [story, link] : seen)
        if (link) links.emplace(story, *link);
    return links;
}

}  // namespace layout::epub
