#include "quirel_app/editor/text/cell_typing.hpp"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "doc/history.hpp"
#include "layout/compose/caret_geometry.hpp"
#include "layout/compose/story_text_model.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/table_structure.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"
#include "quirel_app/editor/text/typing.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::text {
namespace {

namespace model = layout::model;
using model::TextPos;

const model::Table* table_of(const model::Document& document, const CellSelection& cell) {
    const model::Story* story = model::find_story(document, cell.story);
    if (!story || cell.block >= story->blocks.size()) return nullptr;
    return std::get_if<model::Table>(&story->blocks[cell.block]);
}

TextPos text_end(const std::vector<model::Para>& paragraphs) {
    if (paragraphs.empty()) return {};
    return {paragraphs.size() - 1, model::paragraph_text_length(paragraphs.back())};
}

const model::Cell* cell_record(const model::Table& table, CellPosition at) {
    const auto it = std::ranges::find_if(
        table.cells, [&](const model::Cell& c) { return c.row == at.row && c.column == at.column; });
    return it == table.cells.end() ? nullptr : &*it;
}

// Moves the typing to another cell of the same table, at the end of its text.
void move_to_cell(Editor& editor, const model::Table& table, CellPosition to, EditorContext& cx) {
    DocumentTab& tab = *editor.current();
    const model::Cell* target = cell_record(table, to);
    if (!target) return;
    const CellSelection& from = *tab.cell_selection;
    tab.cell_selection =
        CellSelection{from.story, from.block, to.row, to.column, std::nullopt, text_end(target->paragraphs)};
    tab.history().merge_time.reset();
    editor.caret_shown = true;
    editor.reveal_caret = true;
    cx.notify();
}

using CellChange = std::function<TextPos(const model::Document&, model::BlockList&, TextPos)>;

// Changes the cell's text in a copy and commits "Typing" as `commit` says: the selected text goes first,
// then `change` at its place returns where the caret goes.
void cell_text_edit(Editor& editor, CaretCommit commit, gui::Window& window, EditorContext& cx,
                    const CellChange& change) {
    DocumentTab* tab = editor.current();
    if (!tab || !typing_in_cell(*tab)) return;
    const CellSelection selected = *tab->cell_selection;
    doc::DocumentHistory& history = tab->history();
    doc_format::DocumentState copy = doc_format::clone_document_state(history.current_state());
    model::Story* story = model::find_story_mut(copy.layout, selected.story);
    if (!story || selected.block >= story->blocks.size() ||
        !std::holds_alternative<model::Table>(story->blocks[selected.block]))
        return;
    model::Table& table = std::get<model::Table>(story->blocks.make_mut(selected.block));
    const auto cell = std::ranges::find_if(table.cells, [&](const model::Cell& c) {
        return c.row == selected.row && c.column == selected.column;
    });
    if (cell == table.cells.end()) return;
    model::BlockList blocks = cell_blocks(cell->paragraphs);
    const auto [start, end] = cell_text_range(selected);
    const TextPos after =
        change(copy.layout, blocks, layout::compose::delete_story_range(blocks, start, end));
    std::vector<model::Para> paragraphs = cell_paragraphs(blocks, cell->paragraphs);
    const bool edited = paragraphs != cell->paragraphs;
    cell->paragraphs = std::move(paragraphs);
    const bool changed = commit_caret_step(history, &texts::UndoTexts::undo_typing, commit, std::move(copy),
                                           cx.app().now(), edited);
    tab->cell_selection->text = after;
    tab->cell_selection->anchor.reset();
    if (changed) record_cell_edit(*tab, selected, after);
    editor.caret_shown = true;
    editor.reveal_caret = true;
    after_caret_commit(editor, changed, window, cx);
}

// The cell's paragraphs as blocks, for the caret's steps; none while not typing in a cell.
std::optional<model::BlockList> typed_cell_blocks(const Editor& editor) {
    const DocumentTab* tab = editor.current();
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!tab || !state || !typing_in_cell(*tab)) return std::nullopt;
    const model::Cell* cell = selected_cell(state->layout, *tab->cell_selection);
    if (!cell) return std::nullopt;
    return cell_blocks(cell->paragraphs);
}

TextPos step_from(const model::BlockList& blocks, TextPos at, bool forward, bool by_word) {
    return by_word ? layout::compose::step_word(blocks, at, forward)
                   : layout::compose::step_char(blocks, at, forward);
}

}  // namespace

model::BlockList cell_blocks(const std::vector<model::Para>& paragraphs) {
    std::vector<model::Block> blocks(paragraphs.begin(), paragraphs.end());
    if (blocks.empty()) blocks.emplace_back(model::Para{});
    return model::BlockList(std::move(blocks));
}

std::vector<model::Para> cell_paragraphs(const model::BlockList& blocks,
                                         const std::vector<model::Para>& before) {
    std::vector<model::Para> paragraphs;
    for (const model::Block& block : blocks)
        if (const auto* para = std::get_if<model::Para>(&block)) paragraphs.push_back(*para);
    if (before.empty() && paragraphs.size() == 1 && paragraphs.front() == model::Para{}) paragraphs.clear();
    return paragraphs;
}

void put_caret_in_first_cell(DocumentTab& tab, model::Id story, std::size_t block) {
    tab.caret.reset();
    tab.cell_selection = CellSelection{story, block, 0, 0, std::nullopt, TextPos{}};
}

std::pair<TextPos, TextPos> cell_text_range(const CellSelection& cell) {
    const TextPos head = cell.text.value_or(TextPos{});
    const TextPos anchor = cell.anchor.value_or(head);
    return text_pos_less(head, anchor) ? std::pair(head, anchor) : std::pair(anchor, head);
}

bool typing_in_cell(const DocumentTab& tab) {
    return !tab.caret && tab.cell_selection && tab.cell_selection->text && !tab.cell_selection->corner;
}

bool working_in_table(const DocumentTab& tab) {
    return !tab.caret && tab.cell_selection && (tab.cell_selection->text || tab.cell_selection->corner);
}

const model::Cell* selected_cell(const model::Document& document, const CellSelection& cell) {
    const model::Table* table = table_of(document, cell);
    return table ? cell_record(*table, {cell.row, cell.column}) : nullptr;
}

void type_in_cell(Editor& editor, std::string_view text, gui::Window& window, EditorContext& cx) {
    const std::string clean = clean_typed_text(text);
    const CaretCommit commit =
        clean.find('\n') == std::string::npos ? CaretCommit::MergeTyping : CaretCommit::NewStep;
    cell_text_edit(editor, commit, window, cx,
                   [&](const model::Document& document, model::BlockList& blocks, TextPos at) {
                       return model::insert_story_text(document.styles.sheet.paragraph_styles, blocks, at,
                                                       clean);
                   });
}

void paste_in_cell(Editor& editor, std::string_view text, gui::Window& window, EditorContext& cx) {
    cell_text_edit(editor, CaretCommit::NewStep, window, cx,
                   [&](const model::Document& document, model::BlockList& blocks, TextPos at) {
                       return model::insert_story_text(document.styles.sheet.paragraph_styles, blocks, at,
                                                       text);
                   });
}

void delete_in_cell(Editor& editor, bool forward, bool by_word, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab || !typing_in_cell(*tab)) return;
    const auto [start, end] = cell_text_range(*tab->cell_selection);
    const bool collapsed = start == end;
    cell_text_edit(editor, CaretCommit::MergeTyping, window, cx,
                   [&](const model::Document&, model::BlockList& blocks, TextPos at) {
                       if (!collapsed) return at;
                       const TextPos other = step_from(blocks, at, forward, by_word);
                       const auto [from, to] = std::minmax(at, other, text_pos_less);
                       return layout::compose::delete_story_range(blocks, from, to);
                   });
}

void move_in_cell(Editor& editor, TextPos to, bool extend, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab || !typing_in_cell(*tab)) return;
    CellSelection& cell = *tab->cell_selection;
    if (extend && !cell.anchor) cell.anchor = cell.text;
    if (!extend || cell.anchor == to) cell.anchor.reset();
    cell.text = to;
    tab->history().merge_time.reset();
    editor.caret_shown = true;
    editor.reveal_caret = true;
    cx.notify();
}

void select_in_cell(Editor& editor, TextPos from, TextPos to, EditorContext& cx) {
    move_in_cell(editor, from, false, cx);
    move_in_cell(editor, to, true, cx);
}

void step_in_cell(Editor& editor, CellStep step, EditorContext& cx) {
    const std::optional<model::BlockList> blocks = typed_cell_blocks(editor);
    if (!blocks) return;
    const CellSelection& cell = *editor.current()->cell_selection;
    const auto [start, end] = cell_text_range(cell);
    // Without Shift a selection gives way to the caret at its end in the step's direction.
    if (!step.extend && start != end) return move_in_cell(editor, step.forward ? end : start, false, cx);
    move_in_cell(editor, step_from(*blocks, *cell.text, step.forward, step.by_word), step.extend, cx);
}

void select_cell_text(Editor& editor, EditorContext& cx) {
    const std::optional<model::BlockList> blocks = typed_cell_blocks(editor);
    if (blocks) select_in_cell(editor, {}, layout::compose::story_end_position(*blocks), cx);
}

void select_at_cell_caret(Editor& editor, bool paragraph, EditorContext& cx) {
    const std::optional<model::BlockList> blocks = typed_cell_blocks(editor);
    if (!blocks) return;
    const CellSelection& cell = *editor.current()->cell_selection;
    const TextPos at = *cell.text;
    // The body text's word and paragraph rules, over the cell's text.
    const auto [from, to] = paragraph ? layout::compose::paragraph_range(*blocks, at.paragraph)
                                      : layout::compose::word_range(*blocks, at);
    select_in_cell(editor, from, to, cx);
}

std::string cell_selected_text(const Editor& editor) {
    const std::optional<model::BlockList> blocks = typed_cell_blocks(editor);
    if (!blocks) return {};
    const auto [start, end] = cell_text_range(*editor.current()->cell_selection);
    return layout::compose::story_range_text(*blocks, start, end);
}

void tab_to_cell(Editor& editor, bool backward, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!tab || !state || !tab->cell_selection) return;
    const model::Table* table = table_of(state->layout, *tab->cell_selection);
    if (!table) return;
    const CellSelection& cell = *tab->cell_selection;
    if (const auto to = next_cell(*table, {cell.row, cell.column}, backward))
        move_to_cell(editor, *table, *to, cx);
}

void cell_above_or_below(Editor& editor, bool below, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!tab || !state || !tab->cell_selection) return;
    const model::Table* table = table_of(state->layout, *tab->cell_selection);
    const model::Cell* cell = table ? selected_cell(state->layout, *tab->cell_selection) : nullptr;
    if (!cell) return;
    const std::uint64_t span = std::max<std::uint64_t>(cell->row_span, 1);
    if (!below && cell->row == 0) return;
    const std::uint64_t row = below ? cell->row + span : cell->row - 1;
    const auto covering = std::ranges::find_if(table->cells, [&](const model::Cell& c) {
        return c.row <= row && row < c.row + std::max<std::uint64_t>(c.row_span, 1) &&
               c.column <= cell->column &&
               cell->column < c.column + std::max<std::uint64_t>(c.column_span, 1);
    });
    if (covering != table->cells.end()) move_to_cell(editor, *table, {covering->row, covering->column}, cx);
}

}  // namespace quirel_app::editor::text
