#include "layout/model/item_copy.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/swatch_remap.hpp"

namespace layout::model {
namespace {

const Story* find_given_story(const std::vector<Story>& stories, Id id) {
    for (const Story& story : stories) {
        if (story.id == id) return &story;
    }
    return nullptr;
}

// `copying` holds the old ids of the stories being copied further up, so that a text frame anchored in its
// own story (or in a story that leads back to it) gets an empty story instead of copying without end.
void renumber(Document& document, Item& item, const std::vector<Story>& stories, std::vector<Id>& copying) {
    item.id = take_id(document);
    item.overrides.reset();
    if (Group* group = as_group(item)) {
        for (Item& child : group->items) renumber(document, child, stories, copying);
    }
    TextFrame* frame = as_text_frame(item);
    if (frame == nullptr) return;

    const Id old_story = frame->story;
    Story story;
    const bool cycle = std::find(copying.begin(), copying.end(), old_story) != copying.end();
    if (!cycle) {
        const Story* source = find_given_story(stories, old_story);
        if (source == nullptr) source = find_story(document, old_story);
        if (source != nullptr) story.blocks = source->blocks;
    }
    story.id = take_id(document);
    copying.push_back(old_story);
    visit_anchored_items(story.blocks,
                         [&](Item& anchored) { renumber(document, anchored, stories, copying); });
    copying.pop_back();
    story.frames = {item.id};
    frame->story = story.id;
    document.stories.emplace_back(std::move(story));
}

void collect_resources(Item& item, const SwatchMapping& record, std::unordered_set<Id>& assets) {
    remap_item_swatches(item, record);
    visit_objects(item, [&](const Item& i) {
        const ImageFrame* frame = as_image_frame(i);
        if (frame && frame->asset) assets.insert(*frame->asset);
    });
}

bool same_bytes(const PictureBytes& a, const PictureBytes& b) {
    if (a->size() != b->size()) return false;
    return a.shares_with(b) || *a == *b;
}

// The id the receiving book uses for a pasted swatch, adding the swatch when no equal one exists.
std::uint64_t match_swatch(SwatchBook& book, const Swatch& pasted) {
    auto same = [&](const Swatch& s) { return s.name == pasted.name && eq_color(s.color, pasted.color); };
    if (const Swatch* by_id = find_swatch_by_id(book, pasted.id); by_id && same(*by_id)) return by_id->id;
    for (const Swatch& s : book.swatches) {
        if (same(s)) return s.id;
    }
    for (const SwatchGroup& group : book.groups) {
        for (const Swatch& s : group.swatches) {
            if (same(s)) return s.id;
        }
    }
    Swatch added{next_swatch_id(book), pasted.name, pasted.color, pasted.global, false};
    book.swatches.push_back(added);
    return added.id;
}

// Every item of the tree, group children included, retargeted.
void fix_layers_and_pictures(const Document& document, Item& item, Id layer,
                             const std::unordered_map<Id, Id>& pictures) {
    visit_objects_mut(item, [&](Item& i) { retarget_imported_item(document, layer, pictures, i); });
}

SwatchMapping mapping_of(const std::unordered_map<std::uint64_t, std::uint64_t>& map) {
    return [&map](std::uint64_t id) { return map_swatch_id(map, id); };
}

}  // namespace

std::uint64_t map_swatch_id(const std::unordered_map<std::uint64_t, std::uint64_t>& map, std::uint64_t id) {
    const auto it = map.find(id);
    return it == map.end() ? id : it->second;
}

void retarget_imported_item(const Document& document, Id layer, const std::unordered_map<Id, Id>& assets,
                            Item& item) {
    const bool known = std::any_of(document.layers.begin(), document.layers.end(),
                                   [&](const Layer& l) { return l.id == item.layer; });
    if (!known) item.layer = layer;
    if (auto* frame = std::get_if<ImageFrame>(&item.kind); frame && frame->asset) {
        const auto it = assets.find(*frame->asset);
        frame->asset = it == assets.end() ? std::nullopt : std::optional<Id>(it->second);
    }
}

CopiedItems copy_items(const Document& document, std::span<const Id> ids,
                       std::optional<std::uint64_t> source_page) {
    CopiedItems copied;
    copied.source_page = source_page;
    for (Id id : ids) {
        const std::optional<ItemListPlace> place = find_item_list(document, id);
        if (place) copied.items.push_back(*find_item(item_list(document, *place), id));
    }
    for (Id story_id : story_ids_of_items(document, ids)) {
        if (const Story* story = find_story(document, story_id)) copied.stories.push_back(*story);
    }

    std::unordered_set<std::uint64_t> swatches;
    std::unordered_set<Id> assets;
    const SwatchMapping record = [&](std::uint64_t id) {
        swatches.insert(id);
        return id;
    };
    // The walks run over the copies; the recording mapping leaves them as they were.
    for (Item& item : copied.items) collect_resources(item, record, assets);
    for (Story& story : copied.stories) {
        remap_block_swatches(story.blocks, record);
        visit_anchored_items(story.blocks, [&](Item& item) { collect_resources(item, record, assets); });
    }

    for (const PictureAsset& asset : document.assets) {
        if (assets.contains(asset.id)) copied.assets.push_back(asset);
    }
    for (const Swatch& swatch : document.swatches.swatches) {
        if (swatches.contains(swatch.id)) copied.swatches.push_back(swatch);
    }
    for (const SwatchGroup& group : document.swatches.groups) {
        for (const Swatch& swatch : group.swatches) {
            if (swatches.contains(swatch.id)) copied.swatches.push_back(swatch);
        }
    }
    return copied;
}

std::vector<Id> import_item_resources(Document& document, const PlacementTarget& target,
                                      const CopiedItems& copied, Id layer, double dx, double dy) {
    // Checked first: placing into nothing must not leave new assets, swatches or stories behind.
    if (target_items(document, target) == nullptr) return {};

    std::unordered_map<Id, Id> pictures;
    for (const PictureAsset& asset : copied.assets) {
        pictures[asset.id] =
            intern_picture_asset(document, asset.name, asset.data, asset.width, asset.height, asset.source);
    }
    std::unordered_map<std::uint64_t, std::uint64_t> swatch_ids;
    for (const Swatch& swatch : copied.swatches)
        swatch_ids[swatch.id] = match_swatch(document.swatches, swatch);
    const SwatchMapping swatch_mapping = mapping_of(swatch_ids);

    std::vector<Item> items = copied.items;
    std::vector<Story> stories = copied.stories;
    for (Item& item : items) {
        remap_item_swatches(item, swatch_mapping);
        fix_layers_and_pictures(document, item, layer, pictures);
    }
    for (Story& story : stories) {
        remap_block_swatches(story.blocks, swatch_mapping);
        visit_anchored_items(story.blocks,
                             [&](Item& item) { fix_layers_and_pictures(document, item, layer, pictures); });
    }
    return append_placed_items(document, target, place_items(document, items, stories, dx, dy));
}

std::vector<Item> place_items(Document& document, const std::vector<Item>& items,
                              const std::vector<Story>& stories, double dx, double dy) {
    std::vector<Item> placed;
    placed.reserve(items.size());
    for (const Item& original : items) {
        Item item = original;
        renumber_item(document, item, stories);
        const Rect e = item_extent(item);
        const double cx = clamp_offset(dx, -kWorldLimit - e.x0, kWorldLimit - e.x1);
        const double cy = clamp_offset(dy, -kWorldLimit - e.y0, kWorldLimit - e.y1);
        move_item_tree(item, cx, cy);
        placed.push_back(std::move(item));
    }
    return placed;
}

void renumber_item(Document& document, Item& item, const std::vector<Story>& stories) {
    std::vector<Id> copying;
    renumber(document, item, stories, copying);
}

std::vector<Id> append_placed_items(Document& document, const PlacementTarget& target,
                                    std::vector<Item> items) {
    std::vector<Item>* list = target_items(document, target);
    if (list == nullptr) return {};
    std::vector<Id> ids;
    ids.reserve(items.size());
    for (Item& item : items) {
        ids.push_back(item.id);
        list->push_back(std::move(item));
    }
    return ids;
}

std::vector<Id> duplicate_items(Document& document, std::span<const Id> ids, double dx, double dy) {
    std::vector<Id> out;
    for (Id id : ids) {
        std::optional<PlacementTarget> target;
        const Item* found = nullptr;
        auto top_level = [&](const std::vector<Item>& list) -> const Item* {
            for (const Item& item : list) {
                if (item.id == id) return &item;
            }
            return nullptr;
        };
        for (std::size_t i = 0; i < document.pages.size() && !found; ++i) {
            if ((found = top_level(*document.pages[i].items))) target = PageTarget{i};
        }
        for (std::size_t i = 0; i < document.masters.size() && !found; ++i) {
            const Master& master = document.masters[i];
            if ((found = top_level(*master.left.items))) {
                target = TemplateTarget{master.id, TemplateSide::Left};
            } else if ((found = top_level(*master.right.items))) {
                target = TemplateTarget{master.id, TemplateSide::Right};
            }
        }
        if (!found) continue;
        const Item copy = *found;
        std::vector<Item> placed = place_items(document, {copy}, {}, dx, dy);
        for (Id placed_id : append_placed_items(document, *target, std::move(placed)))
            out.push_back(placed_id);
    }
    return out;
}

Id intern_picture_asset(Document& document, std::string name, PictureBytes bytes, std::uint32_t width,
                        std::uint32_t height, std::optional<std::string> source) {
    for (const PictureAsset& asset : document.assets) {
        if (same_bytes(asset.data, bytes)) return asset.id;
    }
    const Id id = take_id(document);
    document.assets.push_back(
        PictureAsset{id, std::move(name), width, height, std::move(source), std::move(bytes)});
    return id;
}

}  // namespace layout::model
