#pragma once

#include "quirel_app/editor/refs/note_sheet.hpp"

namespace quirel_app::editor::footnotes {

// The footnote's text and "Apply": a new footnote at the caret, or the edited one's new text.
gui::AnyElement note_sheet_render(NoteSheet& sheet, gui::Window& window, gui::Context<NoteSheet>& cx);

}  // namespace quirel_app::editor::footnotes
