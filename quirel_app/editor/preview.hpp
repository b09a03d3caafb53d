#pragma once

#include <span>

#include "doc_format/document_state.hpp"
#include "layout/model/ids.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor {

// Shows a state on the canvas instead of the current step, without committing; without a current tab
// the state is dropped.
void show_preview_state(Editor& editor, doc_format::DocumentState state, gui::Window& window,
                        EditorContext& cx);

// The same for a state that differs from the current step only in `items`, on their pages, as a drag
// changes them. When no story reads them, the current step's composition stands and only their pages
// are drawn anew, so a drag costs the same on a long book as on a flyer.
void show_items_preview(Editor& editor, doc_format::DocumentState state,
                        std::span<const layout::model::Id> items, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor
