#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "gui/window.hpp"
#include "layout/model/story.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::text {

// The caret at the start of the table's first cell and no text caret: where a new table leaves the user,
// whether inserted or made from text.
void put_caret_in_first_cell(DocumentTab& tab, layout::model::Id story, std::size_t block);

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

// Backspace (or Delete) in the cell: the character before (or after) its caret.
void delete_in_cell(Editor& editor, bool forward, gui::Window& window, EditorContext& cx);

// The caret one character on or back within the cell's text.
void step_in_cell(Editor& editor, bool forward, EditorContext& cx);

// Tab and Shift+Tab: the caret to the end of the next (or previous) cell's text, row by row.
void tab_to_cell(Editor& editor, bool backward, EditorContext& cx);

// Up and Down: the caret to the end of the text of the cell above (or below).
void cell_above_or_below(Editor& editor, bool below, EditorContext& cx);

}  // namespace quirel_app::editor::text
