#pragma once

#include <cstdint>
#include <vector>

#include "layout/model/document.hpp"
#include "layout/model/templates.hpp"
#include "layout/scene/frame_text.hpp"
#include "layout/scene/scene.hpp"

namespace layout::scene {

// The scene of one page: its display items in layer order with their appearance and composed text.
// Exporting leaves out items on layers that do not print.
PageScene draw_page_items(const model::Document& document, const FrameTextSource& text,
                          std::size_t page_index, bool exporting);

// The page's scene without nodes: its index, size and bleed box.
PageScene page_outline(const model::Document& document, std::size_t page_index);
// The same of `page`, the document's page at `page_index`, for a caller stepping through them.
PageScene page_outline(const model::Document& document, const model::Page& page, std::size_t page_index);

// Whether an item is left out of its page: hidden, on a hidden layer, or, exporting, on a layer that does
// not print. An item on a layer the document lacks is kept.
bool item_left_out(const model::Document& document, const model::Item& item, bool exporting);

// Stable, by the position of each item's layer in the document's list; unknown layers last.
void sort_items_by_layer(std::vector<model::PageDisplayItem>& entries, const model::Document& document);

// Appends the nodes of one item (its children and anchored items too).
void item_scene(const model::Document& document, const FrameTextSource& text, const model::Item& item,
                bool from_template, std::uint64_t page_index, bool exporting, std::vector<SceneNode>& nodes);

// One group per clip path, each holding a copy of the nodes, at opacity 1/(n - i): nested clips show
// (j + 1)/n inside the j-th.
std::vector<SceneNode> feather_layers(const std::vector<SceneNode>& nodes, const std::vector<Path>& clips);

// The box around the page (trim grown by the bleed), sides swapped on a facing document's left pages.
Rect page_bleed_box(const model::Document& document, std::size_t page_index, double width, double height);

}  // namespace layout::scene
