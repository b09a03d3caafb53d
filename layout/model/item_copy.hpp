#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "layout/model/document.hpp"
#include "layout/model/placement_target.hpp"

namespace layout::model {

// What Copy and Cut put on the object clipboard, and what a library item is placed from. Styles do not
// travel: pasted text keeps its style ids, which then name the receiving document's styles.
struct CopiedItems {
    std::optional<std::uint64_t> source_page;  // none for a library item
    std::vector<Item> items;                   // with their descendants, in the order of the ids given
    std::vector<Story> stories;                // shown by the copied text frames
    std::vector<PictureAsset> assets;          // used by copied picture frames, in document order
    std::vector<Swatch> swatches;              // named by copied paints, in swatch-book order
    friend bool operator==(const CopiedItems&, const CopiedItems&) = default;
};

CopiedItems copy_items(const Document& document, std::span<const Id> ids,
                       std::optional<std::uint64_t> source_page);

// Places a copy into the document at an offset: pictures and swatches matched against the document's own,
// layers the document lacks replaced by `layer`, every item with new ids and its own story. Returns the ids
// of the placed top-level items; an unknown target places nothing and changes nothing.
std::vector<Id> import_item_resources(Document& document, const PlacementTarget& target,
                                      const CopiedItems& copied, Id layer, double dx, double dy);

// A swatch id of copied content as the receiving document knows it: the map's value, else unchanged.
std::uint64_t map_swatch_id(const std::unordered_map<std::uint64_t, std::uint64_t>& map, std::uint64_t id);

// Points one copied item (not its children) at the receiving document: a layer the document lacks becomes
// `layer`, and a picture frame's asset its interned id, or none when the asset did not come with the copy.
void retarget_imported_item(const Document& document, Id layer, const std::unordered_map<Id, Id>& assets,
                            Item& item);

// Repeats top-level items at an offset on their own page or template side; returns the duplicates' ids.
std::vector<Id> duplicate_items(Document& document, std::span<const Id> ids, double dx, double dy);

// The id of the asset holding these bytes: an existing one with equal bytes, else a new one.
Id intern_picture_asset(Document& document, std::string name, PictureBytes bytes, std::uint32_t width,
                        std::uint32_t height, std::optional<std::string> source);

// Copies of the items with new ids and stories, each moved by the offset clamped to keep it inside the world.
std::vector<Item> place_items(Document& document, const std::vector<Item>& items,
                              const std::vector<Story>& stories, double dx, double dy);

// Gives the item and its descendants new ids and clears their template overrides; a text frame gets a new
// story with a full copy of its old story's text (looked up in `stories`, then in the document).
void renumber_item(Document& document, Item& item, const std::vector<Story>& stories);

// Puts the items on top of the target's items; returns their ids, or nothing for an unknown target.
std::vector<Id> append_placed_items(Document& document, const PlacementTarget& target,
                                    std::vector<Item> items);

}  // namespace layout::model
