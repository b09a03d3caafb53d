#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "layout/model/document.hpp"
#include "quirel_app/editor/editor.hpp"
#include "ui/components/layers.hpp"

// The Pages tab's layer list and the buttons under it. The buttons act on the selected layer while it
// exists, else on the topmost.
namespace quirel_app::editor::lists {

// New layers take these colours in turn.
inline constexpr std::array<std::string_view, 6> kNewLayerColours{"#4f7cff", "#e5484d", "#30a46c",
                                                                  "#f5a524", "#8e4ec6", "#12a594"};
// The swatch row's colours; each swatch is "layer-colour-" and its colour.
inline constexpr std::array<std::string_view, 8> kLayerSwatches{"#4f7cff", "#e5484d", "#30a46c", "#f5a524",
                                                                "#8e4ec6", "#12a4b8", "#e54d9a", "#6f6e77"};

// The bodies, on a document.
// Appends a layer on top named `name`, with the next id and colour.
void add_layer(layout::model::Document& document, std::string name);
// Removes the layer and the items that sit on it directly (groups with all they hold). A member left
// on it inside a group of another layer moves to that group's layer. Nothing with fewer than two layers.
void delete_layer(layout::model::Document& document, layout::model::Id layer);
// The items with the ids (pages first, then templates) and all inside them go on the layer.
void move_items_to_layer(layout::model::Document& document, std::span<const layout::model::Id> ids,
                         layout::model::Id layer);

// The layer the buttons act on; none without layers.
std::optional<layout::model::Id> acted_on_layer(const Editor& editor);

// The list's callbacks, by row key.
void on_layer_select(const std::string& key, Editor& editor, gui::Window& window, EditorContext& cx);
void on_layer_toggle_visible(const std::string& key, Editor& editor, gui::Window& window, EditorContext& cx);
void on_layer_toggle_locked(const std::string& key, Editor& editor, gui::Window& window, EditorContext& cx);
void on_layer_rename(const std::string& key, const std::string& name, Editor& editor, gui::Window& window,
                     EditorContext& cx);
// Positions in the list's order, top first, of a list that showed `shown` layers.
void on_layer_reorder(std::size_t from, std::size_t to, std::size_t shown, Editor& editor,
                      gui::Window& window, EditorContext& cx);

// The buttons, with the acted-on layer captured when the tab was drawn.
void on_layer_new(Editor& editor, gui::Window& window, EditorContext& cx);
void on_layer_del(layout::model::Id layer, Editor& editor, gui::Window& window, EditorContext& cx);
void on_layer_move(layout::model::Id layer, Editor& editor, gui::Window& window, EditorContext& cx);
void on_layer_colour(layout::model::Id layer, const std::string& colour, Editor& editor, gui::Window& window,
                     EditorContext& cx);

// The list's five callbacks through the editor's weak handle, for a list of `shown` layers.
struct LayerListCallbacks {
    std::shared_ptr<const ui::components::layers::OnKey> on_select;
    std::shared_ptr<const ui::components::layers::OnKey> on_toggle_visible;
    std::shared_ptr<const ui::components::layers::OnKey> on_toggle_lock;
    std::shared_ptr<const ui::components::layers::OnRename> on_rename;
    std::shared_ptr<const ui::components::layers::OnMove> on_move;
};
LayerListCallbacks layer_list_callbacks(gui::WeakEntity<Editor> editor, std::size_t shown);

}  // namespace quirel_app::editor::lists
