#pragma once

#include <cstdint>
#include <optional>

#include "doc_format/document_state.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/sheet_controls/export_new_controls.hpp"

namespace quirel_app::editor::sheets {

// A new document's opening values: an A4 page with 15 mm margins, one page and column, a 5 mm gap,
// 3 mm bleed, shown in `unit`.
sheet_controls::NewSheetFields new_document_fields(doc_format::Units unit);
// The document's own setup, page count and unit, for the setup mode.
sheet_controls::NewSheetFields document_setup_fields(const doc_format::DocumentState& state);

// Mode 0 opens the new-document sheet with or without a document; mode 1 the setup of the current
// document, and nothing without one.
void open_new_document_window(Editor& editor, std::uint8_t mode, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::sheets
