#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"
#include "gui_kit/text_input.hpp"
#include "layout/model/story.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_widths.hpp"

namespace quirel_app::editor::footnotes {

inline constexpr float sheet_width = sheet_widths::footnote;

// The footnote sheet as it opens: the footnote's run in the caret's paragraph when it edits one.
struct NoteSheet {
    std::optional<std::size_t> footnote;
    gui::WeakEntity<Editor> editor;
    gui::Entity<gui_kit::InputState> text_input;

    // Filled once by the sheet's view; until then the sheet draws nothing.
    using Render = gui::AnyElement (*)(NoteSheet&, gui::Window&, gui::Context<NoteSheet>&);
    static inline Render draw = nullptr;
    gui::AnyElement render(gui::Window& window, gui::Context<NoteSheet>& cx);

    // The text input as the sheet shows it: growing from 3 to 10 rows.
    gui_kit::TextInput text_field() const;
};

struct FoundFootnote {
    std::size_t run = 0;
    std::string text;
};

// The footnote whose marker ends exactly at the position, in a paragraph of the story.
std::optional<FoundFootnote> footnote_before(const layout::model::Story& story, layout::model::TextPos at);

// Opens the sheet to edit the footnote right before the caret (`edit`) or to write a new one.
void open_note_window(Editor& editor, bool edit, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::footnotes
