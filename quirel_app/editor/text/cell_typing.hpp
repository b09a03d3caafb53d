#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/window.hpp"
#include "layout/model/story.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::text {

// The caret at the start of the table's first cell and no text caret: where a new table leaves the user,
// whether inserted or made from text.
void put_caret_in_first_cell(DocumentTab& tab, layout::model::Id story, std::size_t block);

// The text selected in the cell, the lesser end first; both ends at the caret when none is.
std::pair<layout::model::TextPos, layout::model::TextPos> cell_text_range(const CellSelection& cell);

// True while typed text goes into a table cell rather than the text caret's story.
bool typing_in_cell(const DocumentTab& tab);

// True while the keys act in a table: typing in a cell, or a dragged range of cells selected.
bool working_in_table(const DocumentTab& tab);

// A cell's paragraphs as story blocks, so the story's caret steps and edits serve the cell too. A cell
// without a paragraph reads as one empty paragraph.
layout::model::BlockList cell_blocks(const std::vector<layout::model::Para>& paragraphs);

// The blocks' paragraphs, back into a cell that held `before`; an empty cell left empty stays so.
std::vector<layout::model::Para> cell_paragraphs(const layout::model::BlockList& blocks,
                                                 const std::vector<layout::model::Para>& before);

// The selected cell's record in the document, or none.
const layout::model::Cell* selected_cell(const layout::model::Document& document, const CellSelection& cell);

// Typed text at the cell's caret, each LF starting a paragraph of the cell. Text without a line feed
// joins the typing before it into one "Typing" step.
void type_in_cell(Editor& editor, std::string_view text, gui::Window& window, EditorContext& cx);

// Pasted text at the cell's caret, whole and as a step of its own, each line end starting a paragraph.
void paste_in_cell(Editor& editor, std::string_view text, gui::Window& window, EditorContext& cx);

// Backspace (or Delete) in the cell: the selected text, else the character (or word) before (or after)
// its caret.
void delete_in_cell(Editor& editor, bool forward, bool by_word, gui::Window& window, EditorContext& cx);

// The cell's caret to the position, the anchor staying where it was when extending.
void move_in_cell(Editor& editor, layout::model::TextPos to, bool extend, EditorContext& cx);

// The cell's text from one position to the other, the caret at `to`.
void select_in_cell(Editor& editor, layout::model::TextPos from, layout::model::TextPos to,
                    EditorContext& cx);

// A step of the arrow keys within the cell's text.
struct CellStep {
    bool forward = false;
    bool by_word = false;
    bool extend = false;  // Shift: the selection grows or shrinks
};
void step_in_cell(Editor& editor, CellStep step, EditorContext& cx);

// Select All in the cell: its whole text.
void select_cell_text(Editor& editor, EditorContext& cx);

// A double click in the cell being typed in: the word at its caret; a triple click: the caret's paragraph.
void select_at_cell_caret(Editor& editor, bool paragraph, EditorContext& cx);

// The text selected in the cell, paragraphs joined as in a story; empty without a selection.
std::string cell_selected_text(const Editor& editor);

// Tab and Shift+Tab: the caret to the end of the next (or previous) cell's text, row by row.
void tab_to_cell(Editor& editor, bool backward, EditorContext& cx);

// Up and Down: the caret to the end of the text of the cell above (or below).
void cell_above_or_below(Editor& editor, bool below, EditorContext& cx);

}  // namespace quirel_app::editor::text
