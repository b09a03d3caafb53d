#include <algorithm>
#include <utility>
#include <variant>

#include "doc/history.hpp"
#include "layout/compose/caret_geometry.hpp"
#include "layout/compose/story_text_model.hpp"
#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/canvas/caret.hpp"
#include "quirel_app/editor/canvas/cell_caret.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/handlers/canvas_input.hpp"
#include "quirel_app/editor/text/caret_view.hpp"
#include "quirel_app/editor/text/cell_typing.hpp"
#include "quirel_app/editor/text/typing.hpp"
#include "shell/settings_store.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::handlers {
namespace {

using layout::model::TextPos;

bool before(TextPos a, TextPos b) {
    return std::pair(a.paragraph, a.offset) < std::pair(b.paragraph, b.offset);
}

// Ctrl moves and deletes by word as Alt does, and with Up, Down, Home and End goes to the story's ends;
// Super with Left or Right goes to the line's edges.
struct CaretKeys {
    bool by_word = false;
    bool story_ends = false;
    bool line_edges = false;
    bool shift = false;
};

CaretKeys caret_keys(const gui::Modifiers& m) {
    return {m.alt || m.control, m.control || m.platform, m.platform && !m.control && !m.alt, m.shift};
}

// Moves the head (and the anchor unless extending), showing the caret; Home and End leave the view
// where it is.
void move_head(Editor& editor, TextPos to, bool extend, EditorContext& cx, bool reveal = true) {
    canvas_edit::set_text_caret(editor, to, extend, cx);
    editor.caret_shown = true;
    editor.reveal_caret = editor.reveal_caret || reveal;
    cx.notify();
}

std::optional<TextPos> line_edge(Editor& editor, const layout::model::BlockList& blocks, TextPos at,
                                 bool at_end) {
    const auto lines = canvas_edit::edit_frame_lines(editor);
    if (!lines || !lines->document) return std::nullopt;
    return caret_line_edge(*lines->document, blocks, at, at_end, lines->story);
}

// Deletes from the caret one character or word back or forward, or the selected range, folding into the
// typing step before it. The caret stays as it is until the edit, which keeps it for Undo to put back.
// A step over a table deletes nothing: the key would take the whole table with it.
void delete_at_caret(Editor& editor, bool forward, bool by_word, gui::Window& window, EditorContext& cx) {
    const TextCaret& caret = *editor.current()->caret;
    const bool collapsed = caret.anchor == caret.head;
    caret_edit(editor, window, cx, &texts::UndoTexts::undo_typing, CaretCommit::MergeTyping,
               [&](layout::model::Story& story, TextPos at) {
                   if (!collapsed) return at;
                   const TextPos other = by_word ? layout::compose::step_word(story.blocks, at, forward)
                                                 : layout::compose::step_char(story.blocks, at, forward);
                   const auto [start, end] = std::minmax(at, other, before);
                   for (std::size_t block = start.paragraph + 1; block < end.paragraph; ++block)
                       if (!std::holds_alternative<layout::model::Para>(story.blocks[block])) return at;
                   return layout::compose::delete_story_range(story.blocks, start, end);
               });
}

// True when the key was taken.
bool caret_key(Editor& editor, const gui::KeyDownEvent& event, gui::Window& window, EditorContext& cx) {
    DocumentTab& tab = *editor.current();
    const doc_format::DocumentState* state = view_document(editor);
    const layout::model::Story* story =
        state ? layout::model::find_story(state->layout, tab.caret->story) : nullptr;
    if (!story) {
        canvas_edit::end_text_editing(editor, cx);
        tab.history().merge_time.reset();
        cx.notify();
        return false;
    }
    const layout::model::BlockList& blocks = story->blocks;
    const TextCaret caret = *tab.caret;
    const CaretKeys keys = caret_keys(event.modifiers);
    const std::string& key = event.key;
    if (key == "left" || key == "right") {
        const bool forward = key == "right";
        TextPos to;
        if (keys.shift || caret.anchor == caret.head) {
            if (keys.line_edges)
                to = line_edge(editor, blocks, caret.head, forward).value_or(caret.head);
            else if (keys.by_word)
                to = layout::compose::step_word(blocks, caret.head, forward);
            else
                to = layout::compose::step_char(blocks, caret.head, forward);
        } else {
            const bool anchor_first = before(caret.anchor, caret.head);
            to = (forward == anchor_first) ? caret.head : caret.anchor;
        }
        move_head(editor, to, keys.shift, cx);
    } else if (key == "up" || key == "down") {
        const bool down = key == "down";
        const TextPos end = layout::compose::story_end_position(blocks);
        TextPos to = down ? end : TextPos{};
        if (!keys.story_ends) {
            const auto frame = canvas_edit::edit_frame_lines(editor);
            const auto stepped = frame && frame->document ? caret_line_step(*frame->document, blocks,
                                                                            caret.head, down, frame->story)
                                                          : std::nullopt;
            to = stepped.value_or(down ? end : TextPos{caret.head.paragraph, 0});
        }
        move_head(editor, to, keys.shift, cx);
    } else if (key == "home" || key == "end") {
        const bool at_end = key == "end";
        const TextPos to = keys.story_ends
                               ? (at_end ? layout::compose::story_end_position(blocks) : TextPos{})
                               : line_edge(editor, blocks, caret.head, at_end).value_or(caret.head);
        move_head(editor, to, keys.shift, cx, false);
    } else if (key == "tab") {
        // With Ctrl or Super it types nothing, and the focus stays in the text for the keys after it.
        if (!event.modifiers.control && !event.modifiers.platform)
            text::insert_text_at_caret(editor, "\t", window, cx);
    } else if (key == "enter" && !event.modifiers.control && !event.modifiers.platform &&
               !event.modifiers.shift) {
        text::insert_text_at_caret(editor, "\n", window, cx);
    } else if (key == "escape") {
        canvas_edit::end_text_editing(editor, cx);
        cx.notify();
    } else if (key == "backspace" || key == "delete") {
        delete_at_caret(editor, key == "delete", keys.by_word, window, cx);
    } else {
        return false;
    }
    return true;
}

// What `find` gives for the cell being typed in from its table's composed lines; none while not laid out.
template <class Find>
std::optional<TextPos> from_cell_lines(Editor& editor, const Find& find) {
    const CellSelection& cell = *editor.current()->cell_selection;
    const std::optional<StepLayout> layout = clone_current_layout(editor);
    if (!layout || !layout->composition) return std::nullopt;
    for (const layout::compose::ComposedStory& story : *layout->composition)
        if (story.story_id == cell.story) return find(story, cell);
    return std::nullopt;
}

// The start (or end) of the cell caret's line, of the cell's text with `text_ends`.
std::optional<TextPos> cell_edge(Editor& editor, bool at_end, bool text_ends) {
    if (text_ends) {
        const doc_format::DocumentState* state = current_step_document(editor);
        const layout::model::Cell* found =
            state ? text::selected_cell(state->layout, *editor.current()->cell_selection) : nullptr;
        if (!found) return std::nullopt;
        return at_end ? layout::compose::story_end_position(text::cell_blocks(found->paragraphs)) : TextPos{};
    }
    return from_cell_lines(editor, [&](const auto& story, const CellSelection& cell) {
        return canvas_edit::cell_line_edge(story, cell, at_end);
    });
}

// Up (or Down) in a cell: a line up (or down) in its text, as in body text; from its first (or last) line
// to the cell above (or below). With Shift the selection grows by the line, and from the first (or last)
// line to the text's start (or end), as body text's does at the story's.
void cell_line_key(Editor& editor, bool down, bool extend, EditorContext& cx) {
    std::optional<TextPos> to = from_cell_lines(editor, [&](const auto& story, const CellSelection& cell) {
        return canvas_edit::cell_line_step(story, cell, down);
    });
    if (!to && !extend) return text::cell_above_or_below(editor, down, cx);
    if (!to) to = cell_edge(editor, down, true);
    if (to) text::move_in_cell(editor, *to, extend, cx);
}

// Keys while typing in a table cell; true when the key was taken. The caret keys work as in body text,
// Shift selecting; the arrows stay in the table rather than nudging its frame.
bool cell_key(Editor& editor, const gui::KeyDownEvent& event, gui::Window& window, EditorContext& cx) {
    const gui::Modifiers& m = event.modifiers;
    const CaretKeys keys = caret_keys(m);
    const std::string& key = event.key;
    const bool plain = !m.control && !m.platform;
    if (key == "tab") {
        // With Ctrl or Super it does nothing rather than take the focus out of the cell.
        if (plain) text::tab_to_cell(editor, m.shift, cx);
    } else if ((key == "left" || key == "right") && keys.line_edges) {
        if (const auto to = cell_edge(editor, key == "right", false))
            text::move_in_cell(editor, *to, keys.shift, cx);
    } else if (key == "left" || key == "right") {
        text::step_in_cell(editor, {.forward = key == "right", .by_word = keys.by_word, .extend = keys.shift},
                           cx);
    } else if ((key == "up" || key == "down") && plain && text::typing_in_cell(*editor.current())) {
        cell_line_key(editor, key == "down", m.shift, cx);
    } else if ((key == "up" || key == "down") && plain) {
        text::cell_above_or_below(editor, key == "down", cx);
    } else if (key == "home" || key == "end") {
        if (const auto to = cell_edge(editor, key == "end", keys.story_ends))
            text::move_in_cell(editor, *to, keys.shift, cx);
    } else if (key == "enter" && plain && !m.shift) {
        text::type_in_cell(editor, "\n", window, cx);
    } else if (key == "backspace" || key == "delete") {
        text::delete_in_cell(editor, key == "delete", keys.by_word, window, cx);
    } else if (key == "escape") {
        CellSelection& cell = *editor.current()->cell_selection;
        cell.text.reset();
        cell.anchor.reset();
        cell.corner.reset();
        cx.notify();
    } else {
        return false;
    }
    return true;
}

// True when the key was taken.
bool nudge_key(Editor& editor, const gui::KeyDownEvent& event, gui::Window& window, EditorContext& cx) {
    if (event.key == "space") {
        if (!editor.space_panning) {
            editor.space_panning = true;
            cx.notify();
        }
        return false;
    }
    if (event.modifiers.control || event.modifiers.platform) return false;
    double d = shell::current_settings(cx.app()).nudge;
    if (event.modifiers.shift) d *= 10.0;
    double dx = 0.0;
    double dy = 0.0;
    if (event.key == "up")
        dy = -d;
    else if (event.key == "down")
        dy = d;
    else if (event.key == "left")
        dx = -d;
    else if (event.key == "right")
        dx = d;
    else
        return false;
    DocumentTab* tab = editor.current();
    if (!tab || tab->history().selection.empty()) return true;
    doc::DocumentHistory& history = tab->history();
    doc_format::DocumentState copy = doc_format::clone_document_state(history.current_state());
    layout::model::move_items(copy.layout, layout::model::unlocked_ids(copy.layout, history.selection), dx,
                              dy);
    if (doc::commit_or_merge_step(history, doc::merge_key_nudge, &texts::UndoTexts::undo_move,
                                  std::move(copy), cx.app().now())) {
        invalidate_step_cache(editor);
        canvas_refresh(editor, window, cx);
    }
    return true;
}

}  // namespace

std::optional<TextPos> caret_line_step(const layout::model::Document& document,
                                       const layout::model::BlockList& blocks, TextPos caret, bool down,
                                       const layout::compose::ComposedStory& lines) {
    const auto map = layout::compose::paragraph_offset_map(document, lines.texts, blocks, caret.paragraph);
    if (!map) return std::nullopt;
    const std::uint64_t offset = layout::compose::display_offset_of(*map, caret.offset);
    // The line of the caret's paragraph whose range holds the offset, else its last line.
    std::optional<std::size_t> holding;
    for (std::size_t i = 0; i < lines.lines.size(); ++i) {
        const text_engine::ComposedLine& line = lines.lines[i].line;
        if (lines.lines[i].block != caret.paragraph) continue;
        holding = i;
        if (line.start <= offset && offset < line.next_start) break;
    }
    if (!holding) return std::nullopt;
    const double x = layout::compose::caret_x(lines.lines[*holding].line, offset);
    if (!down && *holding == 0) return std::nullopt;
    const std::size_t target = down ? *holding + 1 : *holding - 1;
    if (target >= lines.lines.size()) return std::nullopt;
    const layout::compose::StoryLine& to = lines.lines[target];
    const std::uint64_t at = canvas_edit::composed_offset_at(to.line, x);
    const auto to_map = layout::compose::paragraph_offset_map(document, lines.texts, blocks, to.block);
    if (!to_map) return std::nullopt;
    return TextPos{to.block, layout::compose::text_offset_of(*to_map, at)};
}

std::optional<TextPos> caret_line_edge(const layout::model::Document& document,
                                       const layout::model::BlockList& blocks, TextPos caret, bool at_end,
                                       const layout::compose::ComposedStory& lines) {
    return layout::compose::line_edge_offset(document, lines, blocks, caret, at_end);
}

void on_canvas_key(Editor& editor, const gui::KeyDownEvent& event, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    const bool taken = tab && tab->caret                     ? caret_key(editor, event, window, cx)
                       : tab && text::working_in_table(*tab) ? cell_key(editor, event, window, cx)
                                                             : nudge_key(editor, event, window, cx);
    if (!taken) return;
    window.stop_propagation();
    // The view follows the caret before the frame is drawn: revealed while the frame draws, the move
    // would ask for a second one.
    if (text::reveal_caret(editor, cx.app())) cx.notify();
}

}  // namespace quirel_app::editor::handlers
