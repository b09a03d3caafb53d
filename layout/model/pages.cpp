#include "layout/model/pages.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "layout/model/block_paragraphs.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/threading.hpp"

namespace layout::model {
namespace {

constexpr std::uint64_t kMaxIndex = std::numeric_limits<std::uint64_t>::max();

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return b > kMaxIndex - a ? kMaxIndex : a + b;
}

// An item's link or a run's boxed one.
template <typename OptionalLink>
bool link_moves(const OptionalLink& link, const PageMapping& mapping) {
    if (!link) return false;
    const auto* page = std::get_if<PageLink>(&*link);
    return page != nullptr && mapping(page->index) != std::optional<std::uint64_t>(page->index);
}

template <typename OptionalLink>
void remap_link(OptionalLink& link, const PageMapping& mapping) {
    if (!link) return;
    auto* page = std::get_if<PageLink>(&*link);
    if (page == nullptr) return;
    if (const std::optional<std::uint64_t> to = mapping(page->index)) {
        page->index = *to;
    } else {
        link.reset();
    }
}

bool items_need_remap(const std::vector<Item>& items, const PageMapping& mapping) {
    for (const Item& top : items) {
        bool moves = false;
        visit_objects(top, [&](const Item& item) { moves = moves || link_moves(item.link, mapping); });
        if (moves) return true;
    }
    return false;
}

template <typename ParaFn>
void for_each_para_mut(Story& story, ParaFn&& fn) {
    for (Block& block : story.blocks.make_mut_all()) {
        if (Para* para = std::get_if<Para>(&block)) {
            fn(*para);
        } else {
            for (Cell& cell : std::get<Table>(block).cells) {
                for (Para& p : cell.paragraphs) fn(p);
            }
        }
    }
}

void remap_list(ItemList& items, const PageMapping& mapping) {
    if (items_need_remap(*items, mapping)) remap_page_refs(items.make_mut(), mapping);
}

bool story_needs_remap(const Story& story, const PageMapping& mapping) {
    bool moves = false;
    for (const Block& block : story.blocks)
        for_each_run(block, [&](const Run& run) { moves = moves || link_moves(run.link, mapping); });
    return moves;
}

void remap_story(Cow<Story>& story, const PageMapping& mapping) {
    for_each_para_mut(story.make_mut(), [&](Para& para) {
        for (Run& run : para.runs) remap_link(run.link, mapping);
    });
}

// Stories shown by a text frame anywhere, anchored frames included.
std::unordered_set<Id> shown_stories(const Document& document) {
    std::unordered_set<Id> shown;
    for (const Item* item : all_items(document)) {
        if (const TextFrame* frame = as_text_frame(*item)) shown.insert(frame->story);
    }
    return shown;
}

const Item* last_primary_frame_before(const Document& document, std::size_t page) {
    for (std::size_t i = page; i-- > 0;) {
        const std::vector<Item>& items = *document.pages[i].items;
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (it->extra.contains("primary")) return &*it;
        }
    }
    return nullptr;
}

void add_primary_frame(Document& document, std::size_t page) {
    const Item* previous = last_primary_frame_before(document, page);
    const Id previous_id = previous ? previous->id : 0;  // ids are never 0
    BlockList blocks;
    blocks.emplace_back(Para{});
    const auto frame_id = add_page_text_frame(document, page, content_box(document, page), std::move(blocks));
    if (!frame_id) return;
    Item& frame = document.pages.make_mut(page).items.make_mut().back();
    frame.extra.insert("primary", base::json::Value(true));
    as_text_frame(frame)->columns = document.setup.columns;
    // A threading that fails leaves the new frame with a story of its own.
    if (previous_id != 0) (void)thread_frames(document, previous_id, *frame_id);
}

}  // namespace

PageMapping insert_page_mapping(std::size_t at, std::uint64_t count) {
    return [at, count](std::uint64_t n) -> std::optional<std::uint64_t> {
        return n < at ? n : saturating_add(n, count);
    };
}

PageMapping delete_page_mapping(std::size_t deleted, std::size_t remaining) {
    return [deleted, remaining](std::uint64_t n) -> std::optional<std::uint64_t> {
        if (n > deleted) return n - 1;
        return std::min<std::uint64_t>(n, remaining == 0 ? 0 : remaining - 1);
    };
}

PageMapping duplicate_page_mapping(std::size_t page) {
    return [page](std::uint64_t n) -> std::optional<std::uint64_t> {
        return n > page ? saturating_add(n, 1) : n;
    };
}

PageMapping move_page_mapping(std::size_t from, std::size_t to) {
    return [from, to](std::uint64_t n) -> std::optional<std::uint64_t> {
        if (n == from) return to;
        const std::uint64_t without = n > from ? n - 1 : n;
        return without >= to ? without + 1 : without;
    };
}

void remap_page_refs(std::vector<Item>& items, const PageMapping& mapping) {
    for (Item& top : items) visit_objects_mut(top, [&](Item& item) { remap_link(item.link, mapping); });
}

void remap_document_page_refs(Document& document, const PageMapping& mapping) {
    // Only what holds a moved link is written, so that the rest stays shared with earlier versions.
    for (std::size_t i = 0; i < document.pages.size(); ++i)
        if (items_need_remap(*document.pages[i].items, mapping))
            remap_page_refs(document.pages.make_mut(i).items.make_mut(), mapping);
    for (Master& master : document.masters) {
        remap_list(master.left.items, mapping);
        remap_list(master.right.items, mapping);
    }
    for (std::size_t i = 0; i < document.stories.size(); ++i)
        if (story_needs_remap(*document.stories[i], mapping))
            remap_story(document.stories.make_mut(i), mapping);
}

std::expected<std::size_t, ModelError> insert_pages(Document& document, std::optional<std::size_t> after,
                                                    std::uint64_t count, std::optional<Id> template_id) {
    const std::size_t page_count = document.pages.size();
    // Checked by subtraction, so that no count can wrap around the limit.
    if (page_count > kPageLimit || count > kPageLimit - page_count)
        return std::unexpected(ModelError::PageLimit);
    const std::size_t at = after ? (*after >= page_count ? page_count : *after + 1) : 0;
    if (count == 0) return at;

    Page blank;
    blank.master = template_id;
    document.pages.insert(document.pages.begin() + static_cast<std::ptrdiff_t>(at), count, blank);
    // Every new page gets its own item list rather than sharing the blank one.
    for (std::size_t i = at; i < at + count; ++i) document.pages.make_mut(i).items = ItemList{};

    for (Section& section : document.sections) {
        if (section.start >= at && section.start != 0) section.start = saturating_add(section.start, count);
    }
    remap_document_page_refs(document, insert_page_mapping(at, count));

    if (document.setup.primary_text_frame) {
        for (std::size_t i = at; i < at + count; ++i) add_primary_frame(document, i);
    }
    return at;
}

std::expected<void, ModelError> delete_pages(Document& document, std::span<const std::size_t> pages) {
    const std::size_t page_count = document.pages.size();
    std::vector<std::size_t> doomed;
    for (std::size_t page : pages) {
        if (page < page_count) doomed.push_back(page);
    }
    if (doomed.empty() && page_count == 0) return std::unexpected(ModelError::NeedsOnePage);
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    if (!doomed.empty() && doomed.size() == page_count) return std::unexpected(ModelError::NeedsOnePage);

    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        const std::size_t d = *it;
        Page page = std::move(document.pages[d]);
        document.pages.erase(document.pages.begin() + static_cast<std::ptrdiff_t>(d));

        std::unordered_set<Id> gone;
        for (const Item& top : *page.items)
            visit_objects(top, [&](const Item& item) { gone.insert(item.id); });
        for (std::size_t s = 0; s < document.stories.size(); ++s) {
            const auto& frames = document.stories[s]->frames;
            if (std::none_of(frames.begin(), frames.end(), [&](Id f) { return gone.contains(f); })) continue;
            std::erase_if(document.stories.make_mut(s).make_mut().frames,
                          [&](Id f) { return gone.contains(f); });
        }

        const std::size_t remaining = document.pages.size();
        if (d != 0) std::erase_if(document.sections, [&](const Section& s) { return s.start == d; });
        for (Section& section : document.sections) {
            if (section.start > d) section.start -= 1;
        }
        remap_document_page_refs(document, delete_page_mapping(d, remaining));
    }

    const std::unordered_set<Id> shown = shown_stories(document);
    document.stories.erase_if([&](const Cow<Story>& s) { return !shown.contains(s->id); });
    return {};
}

std::expected<std::size_t, ModelError> duplicate_page(Document& document, std::size_t page) {
    if (page >= document.pages.size()) return std::unexpected(ModelError::NoSuchPage);
    if (document.pages.size() >= kPageLimit) return std::unexpected(ModelError::PageLimit);

    Page copy = document.pages[page];
    std::vector<Item> items = *copy.items;
    IdRenewal renewal;
    for (Item& item : items) renew_item_ids(document, item, renewal);
    link_copied_stories(document.stories, renewal);

    // Links move as if one page were inserted after the original; so do later section starts, so that
    // every section keeps beginning on the same content.
    const PageMapping mapping = duplicate_page_mapping(page);
    remap_document_page_refs(document, mapping);
    remap_page_refs(items, mapping);
    copy.items = ItemList(std::move(items));
    for (Section& section : document.sections) {
        if (section.start > page) section.start = saturating_add(section.start, 1);
    }

    document.pages.insert(document.pages.begin() + static_cast<std::ptrdiff_t>(page) + 1, std::move(copy));
    return page + 1;
}

}  // namespace layout::model
