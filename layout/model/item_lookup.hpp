#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "layout/model/document.hpp"
#include "layout/model/ids.hpp"
#include "layout/model/item.hpp"

namespace layout::model {

// Searches run in document order: the pages in order, then the templates in order (left side, then right
// side), each item before its children. Items anchored in story text are reached only by all_items.

const Item* find_item(const std::vector<Item>& items, Id id);
Item* find_item_mut(std::vector<Item>& items, Id id);

// Detaches only the item list that holds the item.
Item* find_layout_item_mut(Document& document, Id id);

struct PageLocation {
    std::size_t page = 0;
    const Item* item = nullptr;
};
struct TemplateLocation {
    const Item* item = nullptr;
};
struct Absent {};

// Variants in order: Page, Template, Absent.
using ItemLocation = std::variant<PageLocation, TemplateLocation, Absent>;

ItemLocation locate_item(const Document& document, Id id);

// Which top-level list of the document holds an item (directly or inside a group).
struct ItemListPlace {
    enum class Owner : std::uint8_t { Page, TemplateLeft, TemplateRight };
    Owner owner = Owner::Page;
    std::size_t index = 0;  // into Document::pages or Document::masters
    bool on_template() const { return owner != Owner::Page; }
};

std::optional<ItemListPlace> find_item_list(const Document& document, Id id);
const std::vector<Item>& item_list(const Document& document, const ItemListPlace& place);
// Detaches that one list from other copies of the document.
std::vector<Item>& item_list_mut(Document& document, const ItemListPlace& place);

// The layer with that id, or null.
const Layer* find_layer(const Document& document, Id id);

// Whether the item or an item inside it is locked.
bool holds_locked_item(const Item& item);

// An item that is locked, holds a locked item or sits on a locked layer stays where it is: it is not
// moved, sized or turned, though it can still be selected.
bool is_held_still(const Document& document, const Item& item);

// The ids whose items exist and are not held still, in their order.
std::vector<Id> unlocked_ids(const Document& document, std::span<const Id> ids);

// Calls the visitor with the item, then, for a group, with each child in order, recursively.
template <typename Visitor>
void visit_objects(const Item& item, Visitor&& visitor) {
    visitor(item);
    if (const Group* group = as_group(item)) {
        for (const Item& child : group->items) visit_objects(child, visitor);
    }
}

template <typename Visitor>
void visit_objects_mut(Item& item, Visitor&& visitor) {
    visitor(item);
    if (Group* group = as_group(item)) {
        for (Item& child : group->items) visit_objects_mut(child, visitor);
    }
}

// Appends the item, then its descendants, parent before children.
void collect_items(const Item& item, std::vector<const Item*>& out);

// Every item: pages, then templates (left, then right), then items anchored in story text in story order.
std::vector<const Item*> all_items(const Document& document);

// Stories shown by the text frames among the items with these ids and their descendants, in order, with
// neighbouring repeats removed.
std::vector<Id> story_ids_of_items(const Document& document, std::span<const Id> ids);

// The working record of one copy operation that gives items new identities, so that frames of one story
// within the copied items keep sharing one story.
struct IdRenewal {
    std::vector<std::pair<Id, Id>> frames;  // (new story id, new frame id), in order of renewal
    std::unordered_map<Id, Id> stories;     // old story id to new story id
    std::unordered_map<Id, Id> items;       // old item id to new item id
};

// Gives the item (a copy not yet in the document) and its descendants new ids, and their text frames new
// stories holding a copy of the old story's text.
void renew_item_ids(Document& document, Item& item, IdRenewal& renewal);

// Threads the frames of the stories made by renew_item_ids in the order of the stories they were copied from.
void link_copied_stories(StoryList& stories, const IdRenewal& renewal);

// Drops the picture assets that no picture frame refers to, hidden and anchored ones included.
void prune_unused_assets(Document& document);

}  // namespace layout::model
