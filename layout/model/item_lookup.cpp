#include "layout/model/item_lookup.hpp"

#include <algorithm>
#include <unordered_set>

#include "layout/model/block_paragraphs.hpp"

namespace layout::model {
namespace {

template <typename ItemT, typename List>
ItemT* find_in(List& items, Id id) {
    for (auto& item : items) {
        if (item.id == id) return &item;
        if (auto* group = as_group(item)) {
            if (ItemT* found = find_in<ItemT>(group->items, id)) return found;
        }
    }
    return nullptr;
}

void collect_anchored(const std::vector<Run>& runs, std::vector<const Item*>& out) {
    for (const Run& run : runs) {
        if (!run.special) continue;
        if (const auto* object = std::get_if<AnchoredObject>(&*run.special))
            collect_items(*object->item, out);
    }
}

// Items anchored in copied text get new ids, so that the copy does not repeat ids of the original.
void renew_anchored_ids(Document& document, BlockList& blocks) {
    auto renew_runs = [&](std::vector<Run>& runs) {
        for (Run& run : runs) {
            if (!run.special) continue;
            if (auto* object = std::get_if<AnchoredObject>(&*run.special)) {
                visit_objects_mut(*object->item, [&](Item& item) { item.id = take_id(document); });
            }
        }
    };
    for (Block& block : blocks.make_mut_all()) {
        if (auto* para = std::get_if<Para>(&block)) {
            renew_runs(para->runs);
        } else {
            for (Cell& cell : std::get<Table>(block).cells) {
                for (Para& p : cell.paragraphs) renew_runs(p.runs);
            }
        }
    }
}

}  // namespace

const Item* find_item(const std::vector<Item>& items, Id id) {
    return find_in<const Item>(items, id);
}

Item* find_item_mut(std::vector<Item>& items, Id id) {
    return find_in<Item>(items, id);
}

std::optional<ItemListPlace> find_item_list(const Document& document, Id id) {
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        if (find_item(*document.pages[i].items, id)) return ItemListPlace{ItemListPlace::Owner::Page, i};
    }
    for (std::size_t i = 0; i < document.masters.size(); ++i) {
        const Master& master = document.masters[i];
        if (find_item(*master.left.items, id)) return ItemListPlace{ItemListPlace::Owner::TemplateLeft, i};
        if (find_item(*master.right.items, id)) return ItemListPlace{ItemListPlace::Owner::TemplateRight, i};
    }
    return std::nullopt;
}

const std::vector<Item>& item_list(const Document& document, const ItemListPlace& place) {
    switch (place.owner) {
        case ItemListPlace::Owner::Page:
            return *document.pages[place.index].items;
        case ItemListPlace::Owner::TemplateLeft:
            return *document.masters[place.index].left.items;
        case ItemListPlace::Owner::TemplateRight:
            break;
    }
    return *document.masters[place.index].right.items;
}

std::vector<Item>& item_list_mut(Document& document, const ItemListPlace& place) {
    switch (place.owner) {
        case ItemListPlace::Owner::Page:
            return document.pages.make_mut(place.index).items.make_mut();
        case ItemListPlace::Owner::TemplateLeft:
            return document.masters[place.index].left.items.make_mut();
        case ItemListPlace::Owner::TemplateRight:
            break;
    }
    return document.masters[place.index].right.items.make_mut();
}

Item* find_layout_item_mut(Document& document, Id id) {
    const std::optional<ItemListPlace> place = find_item_list(document, id);
    if (!place) return nullptr;
    return find_item_mut(item_list_mut(document, *place), id);
}

ItemLocation locate_item(const Document& document, Id id) {
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        if (const Item* item = find_item(*document.pages[i].items, id)) return PageLocation{i, item};
    }
    for (const Master& master : document.masters) {
        if (const Item* item = find_item(*master.left.items, id)) return TemplateLocation{item};
        if (const Item* item = find_item(*master.right.items, id)) return TemplateLocation{item};
    }
    return Absent{};
}

void collect_items(const Item& item, std::vector<const Item*>& out) {
    visit_objects(item, [&](const Item& i) { out.push_back(&i); });
}

std::vector<const Item*> all_items(const Document& document) {
    std::vector<const Item*> out;
    for (const Page& page : document.pages) {
        for (const Item& item : *page.items) collect_items(item, out);
    }
    for (const Master& master : document.masters) {
        for (const Item& item : *master.left.items) collect_items(item, out);
        for (const Item& item : *master.right.items) collect_items(item, out);
    }
    for (const Cow<Story>& story : document.stories) {
        for (const Block& block : story->blocks)
            for_each_paragraph(block, [&](const Para& para) { collect_anchored(para.runs, out); });
    }
    return out;
}

std::vector<Id> story_ids_of_items(const Document& document, std::span<const Id> ids) {
    std::vector<Id> out;
    for (Id id : ids) {
        const std::optional<ItemListPlace> place = find_item_list(document, id);
        if (!place) continue;
        const Item* found = find_item(item_list(document, *place), id);
        visit_objects(*found, [&](const Item& item) {
            const TextFrame* frame = as_text_frame(item);
            if (frame && (out.empty() || out.back() != frame->story)) out.push_back(frame->story);
        });
    }
    return out;
}

void renew_item_ids(Document& document, Item& item, IdRenewal& renewal) {
    const Id new_id = take_id(document);
    renewal.items[item.id] = new_id;
    item.id = new_id;
    if (TextFrame* frame = as_text_frame(item)) {
        const Id old_story = frame->story;
        if (auto known = renewal.stories.find(old_story); known != renewal.stories.end()) {
            frame->story = known->second;
        } else {
            Story copy;
            copy.id = take_id(document);
            if (const Story* source = find_story(document, old_story)) {
                copy.blocks = source->blocks;
                renew_anchored_ids(document, copy.blocks);
            }
            renewal.stories[old_story] = copy.id;
            frame->story = copy.id;
            document.stories.emplace_back(std::move(copy));
        }
        renewal.frames.emplace_back(frame->story, new_id);
    }
    if (Group* group = as_group(item)) {
        for (Item& child : group->items) renew_item_ids(document, child, renewal);
    }
}

void link_copied_stories(StoryList& stories, const IdRenewal& renewal) {
    auto find = [&](Id id) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < stories.size(); ++i) {
            if (stories[i]->id == id) return i;
        }
        return std::nullopt;
    };
    // The copies were just appended, so they are found from the back.
    auto find_copy = [&](Id id) -> std::optional<std::size_t> {
        for (std::size_t i = stories.size(); i-- > 0;) {
            if (stories[i]->id == id) return i;
        }
        return std::nullopt;
    };
    for (const auto& [old_story, new_story] : renewal.stories) {
        std::vector<Id> chain;
        if (const auto source = find(old_story)) {
            for (Id frame : stories[*source]->frames) {
                if (auto it = renewal.items.find(frame); it != renewal.items.end())
                    chain.push_back(it->second);
            }
        }
        if (chain.empty()) {
            for (const auto& [story, frame] : renewal.frames) {
                if (story == new_story) chain.push_back(frame);
            }
        }
        if (const auto target = find_copy(new_story))
            stories.make_mut(*target).make_mut().frames = std::move(chain);
    }
}

void prune_unused_assets(Document& document) {
    std::unordered_set<Id> used;
    for (const Item* item : all_items(document)) {
        const ImageFrame* frame = as_image_frame(*item);
        if (frame && frame->asset) used.insert(*frame->asset);
    }
    std::erase_if(document.assets, [&](const PictureAsset& asset) { return !used.contains(asset.id); });
}

const Layer* find_layer(const Document& document, Id id) {
    const auto layer = std::ranges::find(document.layers, id, &Layer::id);
    return layer == document.layers.end() ? nullptr : &*layer;
}

bool holds_locked_item(const Item& item) {
    bool locked = false;
    visit_objects(item, [&](const Item& each) { locked |= each.locked; });
    return locked;
}

bool is_held_still(const Document& document, const Item& item) {
    const Layer* layer = find_layer(document, item.layer);
    return (layer != nullptr && layer->locked) || holds_locked_item(item);
}

std::vector<Id> unlocked_ids(const Document& document, std::span<const Id> ids) {
    std::vector<Id> kept;
    for (const Id id : ids) {
        const ItemLocation location = locate_item(document, id);
        const Item* item = nullptr;
        if (const auto* page = std::get_if<PageLocation>(&location)) item = page->item;
        if (const auto* side = std::get_if<TemplateLocation>(&location)) item = side->item;
        if (item && !is_held_still(document, *item)) kept.push_back(id);
    }
    return kept;
}

}  // namespace layout::model
