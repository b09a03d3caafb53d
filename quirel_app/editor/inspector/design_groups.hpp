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
#include "quirel_app/editor/editor_fwd.hpp"

// What the Design tab draws itself; the rest comes from the sections in inspector.hpp. Everything is
// built anew each frame from the editor.
namespace quirel_app::editor::inspector {

// The story being worked on (the caret's, else the first with a selected frame) when its text does not
// fit. Only a layout composed already is read: drawing the panel never composes.
std::optional<layout::model::Id> overset_story_in_hand(const Editor& editor);
// The table of the selected cell; none once the cell selection is out of date.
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

// A pill applying a paragraph style. Alt with a mouse click also drops the paragraph's own changes; the
// keyboard cannot, so Enter never throws work away.
gui::AnyElement quick_action_row(std::string style, std::string label,
                                 const std::optional<std::string>& current, gui::Window& window,
                                 EditorContext& cx);
// A text colour chip. `current` is the text's colour key (swatch id + 1, 0 for none); text without a
// colour of its own shows in swatch 1, so that chip is marked.
gui::AnyElement text_colour_chip(const ShownSwatch& swatch, std::uint32_t current, EditorContext& cx);

}  // namespace quirel_app::editor::inspector
