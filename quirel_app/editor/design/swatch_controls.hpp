#pragma once

#include <cstdint>
#include <functional>

#include "quirel_app/editor/design/look_controls.hpp"
#include "quirel_app/editor/look/appearance.hpp"

// The colour choosers' chips and the swatch list's buttons.
namespace quirel_app::editor::design {

// "{prefix}-{swatch}": the target takes the swatch at tint 1; the colour task is ticked.
Click on_colour_chip(gui::WeakEntity<Editor> editor, Ids ids, PaintTarget target, std::uint64_t swatch);
// "{prefix}-none".
Click on_no_colour_chip(gui::WeakEntity<Editor> editor, Ids ids, PaintTarget target);
// "{prefix}-other": the picker's colour in 8-bit red, green and blue.
using ColourChosen = std::function<void(std::uint8_t, std::uint8_t, std::uint8_t, gui::Window&, gui::App&)>;
ColourChosen custom_colour_chosen(gui::WeakEntity<Editor> editor, Ids ids, PaintTarget target);

// "swatch-row-{}": a double click opens the colour window on the swatch.
Click on_swatch_row(gui::WeakEntity<Editor> editor, std::uint64_t swatch);
Click on_swatch_new(gui::WeakEntity<Editor> editor);
// "swatch-del-{}": every swatch with the id goes, unless the first found is locked; what named it keeps
// the colour it showed (text colours take the default).
Click on_swatch_delete(gui::WeakEntity<Editor> editor, std::uint64_t swatch);
// "swatch-unused": the swatches nothing names and nobody locked go; the toast tells how many.
Click on_delete_unused_swatches(gui::WeakEntity<Editor> editor);

// The bodies of the two swatch buttons over a document; the delete is false for a locked or unknown
// swatch, the other gives the number removed.
bool delete_swatch(layout::model::Document& document, std::uint64_t swatch);
std::size_t delete_unused_swatches(layout::model::Document& document);

}  // namespace quirel_app::editor::design
