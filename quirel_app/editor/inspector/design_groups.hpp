#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gui/color.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"
#include "layout/model/color.hpp"
#include "layout/model/item.hpp"
#include "quirel_app/editor/document_tab.hpp"
#include "quirel_app/editor/editor.hpp"

// The Design tab's own groups: the fitting warning, the text groups, the picture group and the table
// group. Each is rebuilt every frame from the editor and keeps nothing.
namespace quirel_app::editor::inspector {

// The story in hand when its composed text is overset: the caret's story, else the first composed story
// with a selected frame. Reads the cached layout only; nothing without one.
std::optional<layout::model::Id> overset_story_in_hand(const Editor& editor);
// The selected cell's table when the selection still names one in the current step.
const layout::model::Table* selected_table(const Editor& editor, const CellSelection& cell);

gui::AnyElement design_fitting_group(Editor& editor, layout::model::Id story, gui::Window& window,
                                     EditorContext& cx);
gui::AnyElement design_text_style_group(Editor& editor, gui::Window& window, EditorContext& cx);
// Nothing without text attributes.
std::optional<gui::AnyElement> design_text_group(Editor& editor, gui::Window& window, EditorContext& cx);
gui::AnyElement design_picture_group(Editor& editor, const layout::model::Item& frame, gui::Window& window,
                                     EditorContext& cx);
gui::AnyElement design_table_group(Editor& editor, const CellSelection& cell, gui::Window& window,
                                   EditorContext& cx);

// A swatch as the chips show it.
struct ShownSwatch {
    std::uint64_t id = 0;
    std::string name;
    gui::Rgba colour;
};
// The document's swatches, ungrouped first, then group by group.
std::vector<ShownSwatch> shown_swatches(const layout::model::SwatchBook& book);

// A quick paragraph-style pill, "quick-{style}": a mouse click with Alt held also clears local
// changes, a keyboard activation never does.
gui::AnyElement quick_action_row(std::string style, std::string label,
                                 const std::optional<std::string>& current, gui::Window& window,
                                 EditorContext& cx);
// "text-colour-{id}": selected when the caret's colour value is the swatch's (id + 1), or when the text
// has no colour of its own and the swatch is 1.
gui::AnyElement text_colour_chip(const ShownSwatch& swatch, std::uint32_t current, EditorContext& cx);

}  // namespace quirel_app::editor::inspector
