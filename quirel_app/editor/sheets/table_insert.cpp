#include "quirel_app/editor/sheets/table_insert.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "layout/model/item_lookup.hpp"
#include "layout/model/story_edit.hpp"
#include "layout/model/tables.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/canvas/new_item_place.hpp"
#include "quirel_app/editor/commands/clipboard.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/text/cell_typing.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::sheets {
namespace {

namespace model = layout::model;

constexpr double kDefaultTableWidth = 298.0;
constexpr double kLeastTableWidth = 40.0;
// The style Table Options shows for a table without one; given at once, the canvas shows its look.
constexpr std::string_view kNewTableStyle = "basic-table";

model::Table styled_table(std::uint64_t rows, std::uint64_t columns, std::uint64_t heading_rows,
                          double width) {
    model::Table table = model::new_table(rows, columns, heading_rows, width);
    table.style = std::string(kNewTableStyle);
    return table;
}

// The width a table gets in a frame: the frame's less two points, never under 40.
double width_in(const model::Rect& bounds) {
    return std::max(bounds.x1 - bounds.x0 - 2.0, kLeastTableWidth);
}

double caret_table_width(const model::Document& document, model::Id story_id) {
    const model::Story* story = model::find_story(document, story_id);
    if (!story || story->frames.empty()) return kDefaultTableWidth;
    const model::ItemLocation found = model::locate_item(document, story->frames.front());
    if (const auto* page = std::get_if<model::PageLocation>(&found)) return width_in(page->item->bounds);
    if (const auto* side = std::get_if<model::TemplateLocation>(&found)) return width_in(side->item->bounds);
    return kDefaultTableWidth;
}

// A frame in the current page's margin box, 20 points a row and one more, stopping at the bottom margin.
model::Rect margin_frame(const DocumentTab& tab, const model::Document& document, std::uint64_t rows) {
    const model::Setup& setup = document.setup;
    double width = setup.width;
    double height = setup.height;
    if (tab.current_page < document.pages.size() && document.pages[tab.current_page].size) {
        width = document.pages[tab.current_page].size->width;
        height = document.pages[tab.current_page].size->height;
    }
    const bool mirrored = setup.facing && tab.current_page % 2 == 1;
    const double left = mirrored ? setup.margins.outside : setup.margins.inside;
    const double right = mirrored ? setup.margins.inside : setup.margins.outside;
    const double x0 = left;
    const double y0 = setup.margins.top;
    const double x1 = std::max(width - right, x0);
    const double bottom = std::max(height - setup.margins.bottom, y0);
    const double wanted = 20.0 * static_cast<double>(rows) + 20.0;
    return {x0, y0, x1, y0 + std::min(wanted, bottom - y0)};
}

}  // namespace

std::uint64_t table_count(double value) {
    if (!(value > 0)) return 0;
    if (value >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

void insert_table_from_sheet(Editor& editor, const std::optional<TablePlacement>& placement, double rows,
                             double columns, double heading_rows, gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab) return;
    const std::uint64_t row_count = table_count(rows);
    const std::uint64_t column_count = table_count(columns);
    const std::uint64_t heading_count = table_count(heading_rows);
    const model::Document& shown = tab->history().current_state().layout;

    if (!placement && tab->caret) {
        const TextCaret caret = *tab->caret;
        model::Table table =
            styled_table(row_count, column_count, heading_count, caret_table_width(shown, caret.story));
        const bool added = object_edit(
            editor, window, cx, &texts::UndoTexts::undo_table, [&](doc_format::DocumentState& state) {
                model::insert_table_block(state.layout, caret.story, caret.head.paragraph, caret.head.offset,
                                          std::move(table));
                return EditResult{};
            });
        // The table stands after the paragraph's first part, or in its place when inserted at its start.
        if (added)
            text::put_caret_in_first_cell(
                *editor.current(), caret.story,
                caret.head.offset > 0 ? caret.head.paragraph + 1 : caret.head.paragraph);
        cx.notify();
        return;
    }

    const model::PlacementTarget target =
        placement ? placement->target : commands::placement_target(*tab, shown);
    const model::Rect bounds = placement ? placement->bounds : margin_frame(*tab, shown, row_count);
    const doc_format::DocumentState* view = view_document(editor);
    const model::Id layer = canvas_edit::new_item_layer(editor, view ? view->layout : shown);
    model::Table table = styled_table(row_count, column_count, heading_count, width_in(bounds));
    std::optional<model::Id> story;
    object_edit_selecting(
        editor, window, cx, &texts::UndoTexts::undo_table,
        [&](doc_format::DocumentState& state, std::optional<std::vector<model::Id>>& selection) {
            model::BlockList blocks;
            blocks.emplace_back(std::move(table));
            blocks.emplace_back(model::new_paragraph("body", ""));
            // The frame keeps the bounds it was dragged or given: a taller table is overset, as text is.
            if (auto frame = model::new_story_frame(state.layout, target, bounds, std::move(blocks), layer)) {
                selection = std::vector{*frame};
                const model::Item* item = find_document_item(state.layout, *frame);
                if (const model::TextFrame* text_frame = item ? model::as_text_frame(*item) : nullptr)
                    story = text_frame->story;
            }
            return EditResult{};
        });
    editor.tool = Tool{};
    // The frame stays selected and typing goes into the first cell.
    if (story && editor.current()) text::put_caret_in_first_cell(*editor.current(), *story, 0);
    cx.notify();
}

}  // namespace quirel_app::editor::sheets
