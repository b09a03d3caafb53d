#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "canvas/viewport.hpp"
#include "doc/autosave.hpp"
#include "gui/scene.hpp"
#include "layout/model/ids.hpp"
#include "layout/model/text_edit.hpp"
#include "layout/scene/page_raster.hpp"
#include "quirel_app/editor/print_finding.hpp"
#include "quirel_app/editor/save_order.hpp"
#include "quirel_app/editor/step_layout.hpp"
#include "quirel_app/editor/table_structure.hpp"

namespace quirel_app::editor {

// The text caret and text selection: anchor and head are paragraph indices with byte offsets in
// which an inline object counts 3 bytes.
struct TextCaret {
    std::optional<layout::model::Id> frame;
    layout::model::Id story = 0;
    layout::model::TextPos anchor;
    layout::model::TextPos head;
    friend bool operator==(const TextCaret&, const TextCaret&) = default;
};

// The selected table cell: a table block of a story and the cell's row and column.
struct CellSelection {
    layout::model::Id story = 0;
    std::size_t block = 0;
    std::uint64_t row = 0;
    std::uint64_t column = 0;
    // The cell a drag over the table reached: the selection is the rectangle of both. None for one cell.
    std::optional<CellPosition> corner = std::nullopt;
    // Where typing goes: a paragraph of the cell and a byte offset in it. None while the cell is only
    // selected, as after a drag over several cells.
    std::optional<layout::model::TextPos> text = std::nullopt;
    // The other end of the text selected in the cell, which runs from here to `text`; none, or the same
    // place, for a plain caret. Read only while `text` is set.
    std::optional<layout::model::TextPos> anchor = std::nullopt;
    friend bool operator==(const CellSelection&, const CellSelection&) = default;
};

inline constexpr std::uint8_t no_sample = 255;

// A page's small picture and the change counter it was rendered for; stale once the counter moved on.
struct PageThumbnail {
    std::uint64_t counter = 0;
    std::shared_ptr<const gui::Image> picture;  // opaque, as the pages strip draws it
    std::uint64_t scene = 0;                    // the serial of the page scene it was drawn from
};

// The document's words and characters, counted at a change counter.
struct CountedWords {
    std::uint64_t counter = 0;
    std::size_t words = 0;
    std::size_t characters = 0;
};

// One open document in an editor tab: its session and the tab's view state.
struct DocumentTab {
    doc::DocumentSession session;
    std::optional<TextCaret> caret;
    std::optional<CellSelection> cell_selection;
    std::size_t current_page = 0;
    std::optional<StepLayout> layout_cache;
    print_check::PrintCheckCache print_check;
    TextContext text_context;
    std::optional<canvas::Viewport> saved_view;
    // The page and view the user left for a page template, to come back to from it.
    struct PagesView {
        std::size_t page = 0;
        std::optional<canvas::Viewport> viewport;
    };
    std::optional<PagesView> pages_view;
    // Set by the workspace when it first shows the tab on a canvas with a size, fitting its page; until
    // then neither page paper nor overlay is painted.
    bool view_fitted = false;
    std::uint8_t sample = no_sample;
    std::shared_ptr<SaveOrder> save_order = std::make_shared<SaveOrder>();
    std::unordered_map<std::uint64_t, PageThumbnail> thumbnails;  // by page index
    bool thumbnails_running = false;
    bool layout_slices_running = false;
    std::optional<CountedWords> word_count;

    // The tab's serial: prompts and background work find the tab again by it.
    std::uint32_t serial() const { return static_cast<std::uint32_t>(session.autosave.session_number); }
    doc::DocumentHistory& history() { return session.history; }
    const doc::DocumentHistory& history() const { return session.history; }
};

// No question is needed before closing: saved, or the user chose not to save at exactly this state.
bool needs_no_question(const DocumentTab& tab);

// The tab's layout of its current step, built when the cache does not fit the change counter and the
// edited template.
// Composition stops a few pages past the page shown and the caret's when the rest would only move.
const StepLayout& current_layout(DocumentTab& tab);

// Composes some more pages of a current layout left unfinished; true while some are still left. Once
// `input_waiting` says so, it composes fewer: the next call goes on from where this one stopped.
bool compose_further(DocumentTab& tab, std::function<bool()> input_waiting = {});

// The current layout composed to the end, for readers outside the window that report on the whole
// document (page counts, overset).
const StepLayout& finished_layout(DocumentTab& tab);

}  // namespace quirel_app::editor
