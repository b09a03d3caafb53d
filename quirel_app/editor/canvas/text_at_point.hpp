#pragma once

#include <cstddef>
#include <optional>

#include "gui/geometry.hpp"
#include "quirel_app/editor/canvas/caret.hpp"
#include "quirel_app/editor/spelling/editor_spelling.hpp"

namespace quirel_app::editor::canvas_edit {

// The document point under a window point: taken from the canvas bounds' origin through the viewport.
// A canvas without an editor, or one not laid out yet, gives none.
std::optional<geometry::Point> document_point_of(const Editor& editor, gui::Point point, gui::App& app);

// The text position under a window point.
std::optional<TextHit> text_position_at_window_point(Editor& editor, gui::Point point, gui::App& app);

// Text input's character index: the UTF-16 offset in the caret story's plain text of the position under
// the window point, when it lies in that story.
std::optional<std::size_t> character_index_for_point(Editor& editor, gui::Point point, gui::App& app);

// The marked word under a context click at a window point, with its suggestions; none with spelling off.
std::optional<spelling::SpellingLookup> spelling_at_point(Editor& editor, gui::Point point, gui::App& app);

}  // namespace quirel_app::editor::canvas_edit
