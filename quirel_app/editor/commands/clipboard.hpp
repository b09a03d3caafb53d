#pragma once

#include <string>

#include "geometry/point.hpp"
#include "gui/window.hpp"
#include "layout/model/document.hpp"
#include "layout/model/item_copy.hpp"
#include "layout/model/placement_target.hpp"
#include "quirel_app/editor/document_tab.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::commands {

// Where new objects go: the page template being edited (its left side when the current page index is 1),
// else the current page clamped to the last one.
layout::model::PlacementTarget placement_target(const DocumentTab& tab,
                                                const layout::model::Document& document);

// The stories' texts of the copied items, one line per paragraph, joined by LF.
std::string copied_text(const layout::model::CopiedItems& copied);

// The centre of the canvas view in the current page's coordinates.
geometry::Point view_center_on_page(Editor& editor, gui::App& app);

// Copy and Cut: the selected text, or the selected objects with their stories' text on the clipboard.
void copy_selection(Editor& editor, gui::Window& window, EditorContext& cx, bool cut);

// Paste and Paste in Place: text at the caret, the copied objects, or the clipboard's text in a new frame
// when it is not the copied objects' own.
void paste_clipboard(Editor& editor, gui::Window& window, EditorContext& cx, bool in_place);

// The text-frame paste into a state: paragraphs of style "body", a 240 × 160 pt frame centred on `centre`.
// The frame's id, or none when the text is only white space or there is no target.
std::optional<layout::model::Id> paste_text_frame(layout::model::Document& document,
                                                  const layout::model::PlacementTarget& target,
                                                  layout::model::Id layer, std::string_view text,
                                                  geometry::Point centre);

}  // namespace quirel_app::editor::commands
