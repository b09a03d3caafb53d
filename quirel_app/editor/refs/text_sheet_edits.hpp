#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "gui/window.hpp"
#include "layout/model/story.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::refs {

// Replaces the selected text by a named anchor; commits "Typing".
void insert_anchor_from_sheet(Editor& editor, const std::string& name, gui::Window& window,
                              EditorContext& cx);

// Puts an index marker after the selection, which stays; the caret goes after the marker. Commits "Index
// entry".
void insert_index_entry(Editor& editor, const std::string& term, gui::Window& window, EditorContext& cx);

// A new footnote at the caret ("Typing"), or (with the marker's run index in the caret's paragraph) a new
// text for an existing one ("Edit footnote"), the caret staying where it is.
void apply_footnote_sheet(Editor& editor, std::optional<std::size_t> footnote, const std::string& text,
                          gui::Window& window, EditorContext& cx);

// The selected paragraphs' own tab stops; an empty list is stored as such. Commits "Tab stops".
void apply_tab_stops(Editor& editor, const std::vector<layout::model::TabStop>& stops, gui::Window& window,
                     EditorContext& cx);

// Replaces the selected text by the cross-reference; commits "Typing".
void insert_cross_reference(Editor& editor, layout::model::CrossRef reference, gui::Window& window,
                            EditorContext& cx);

}  // namespace quirel_app::editor::refs
