#include "layout/model/item_remove.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "layout/model/group_search.hpp"
#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"

namespace layout::model {
namespace {

bool holds_any(const std::vector<Item>& items, const std::unordered_set<Id>& ids) {
    for (const Item& item : items) {
        if (ids.contains(item.id)) return true;
        if (const Group* group = as_group(item); group && holds_any(group->items, ids)) return true;
    }
    return false;
}

// The bounds update_group_bounds would give the item, without changing it.
Rect refreshed_extent(const Item& item);

Rect refreshed_bounds(const Item& item) {
    const Group* group = as_group(item);
    if (group == nullptr || group->items.empty()) return item.bounds;
    Rect united = refreshed_extent(group->items.front());
    for (std::size_t i = 1; i < group->items.size(); ++i) {
        const Rect e = refreshed_extent(group->items[i]);
        united = {std::fmin(united.x0, e.x0), std::fmin(united.y0, e.y0), std::fmax(united.x1, e.x1),
                  std::fmax(united.y1, e.y1)};
    }
    return united;
}

Rect refreshed_extent(const Item& item) {
    Item probe;
    probe.bounds = refreshed_bounds(item);
    probe.transform = item.transform;
    return item_extent(probe);
}

bool needs_refresh(const Item& item) {
    const Group* group = as_group(item);
    if (group == nullptr || group->items.empty()) return false;
    if (!(refreshed_bounds(item) == item.bounds)) return true;
    return std::any_of(group->items.begin(), group->items.end(), needs_refresh);
}

// Refreshes the group bounds of a list's top-level items, detaching the list only when one changes.
void refresh_groups(ItemList& list) {
    if (std::none_of(list->begin(), list->end(), needs_refresh)) return;
    for (Item& item : list.make_mut()) update_group_bounds(item);
}

void remove_from(ItemList& list, std::span<const Id> ids, const std::unordered_set<Id>& wanted,
                 std::vector<Item>& removed) {
    if (!holds_any(*list, wanted)) return;
    find_in_groups(list.make_mut(), ids, removed);
}

}  // namespace

void remove_items(Document& document, std::span<const Id> ids) {
    if (ids.empty()) return;
    const std::unordered_set<Id> wanted(ids.begin(), ids.end());
    std::vector<Item> removed;
    for (Page& page : document.pages.make_mut_all()) remove_from(page.items, ids, wanted, removed);
    for (Master& master : document.masters) {
        remove_from(master.left.items, ids, wanted, removed);
        remove_from(master.right.items, ids, wanted, removed);
    }
    if (removed.empty()) return;

    std::unordered_set<Id> gone;
    std::unordered_set<Id> orphaned_stories;
    for (const Item& item : removed) {
        visit_objects(item, [&](const Item& i) {
            gone.insert(i.id);
            if (const TextFrame* frame = as_text_frame(i)) orphaned_stories.insert(frame->story);
        });
    }
    for (std::size_t s = 0; s < document.stories.size(); ++s) {
        const auto& frames = document.stories[s]->frames;
        if (std::none_of(frames.begin(), frames.end(), [&](Id f) { return gone.contains(f); })) continue;
        std::erase_if(document.stories.make_mut(s).make_mut().frames, [&](Id f) { return gone.contains(f); });
    }
    document.stories.erase_if([&](const Cow<Story>& story) {
        return story->frames.empty() && orphaned_stories.contains(story->id);
    });

    // Template groups are refreshed too, so a template group never keeps the bounds of children it lost.
    for (Page& page : document.pages.make_mut_all()) refresh_groups(page.items);
    for (Master& master : document.masters) {
        refresh_groups(master.left.items);
        refresh_groups(master.right.items);
    }
}

}  // namespace layout::model
