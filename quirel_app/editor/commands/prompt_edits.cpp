#include "quirel_app/editor/commands/prompt_edits.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/utf8.hpp"
#include "gui_kit/root.hpp"
#include "layout/compose/story_text_model.hpp"
#include "layout/model/item_copy.hpp"
#include "layout/model/story_edit.hpp"
#include "quirel_app/editor/commands/arrangement.hpp"
#include "quirel_app/editor/commands/placing.hpp"
#include "quirel_app/editor/commit.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::commands {
namespace {

double value_at(std::span<const double> values, std::size_t i) {
    return i < values.size() ? values[i] : 0.0;
}

}  // namespace

std::uint64_t rounded_count(double value) {
    if (std::isnan(value) || value <= 0) return 0;
    const double r = std::round(value);
    if (r >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(r);
}

double points_per_unit(std::uint8_t unit) {
    switch (unit) {
        case 0:
            return 2.834645669291339;
        case 1:
            return 28.346456692913385;
        case 2:
            return 72.0;
        case 4:
            return 12.0;
        default:
            return 1.0;
    }
}

void go_to_page_number(Editor& editor, std::span<const double> values, std::size_t page_count,
                       gui::Window& window, EditorContext& cx) {
    const std::uint64_t n = rounded_count(value_at(values, 0));
    const std::size_t index =
        n == 0 || page_count == 0 ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(n, page_count) - 1);
    if (editor.services && editor.services->show_page)
        editor.services->show_page(editor, index, false, window, cx);
}

void slant_selection(Editor& editor, std::span<const double> values, gui::Window& window, EditorContext& cx) {
    const double k = std::tan(std::clamp(value_at(values, 0), -80.0, 80.0) * 0.017453292519943295);
    const std::vector<layout::model::Id> ids = selection_ids(editor);
    object_edit(editor, window, cx, &texts::UndoTexts::undo_slant,
                [&](doc_format::DocumentState& state) -> EditResult {
                    turn_items(state.layout, ids, [k](geometry::Point centre) {
                        return geometry::Affine{1, 0, k, 1, -k * centre.y, 0};
                    });
                    return {};
                });
}

void step_and_repeat(Editor& editor, std::span<const double> values, std::uint8_t unit, gui::Window& window,
                     EditorContext& cx) {
    const std::vector<layout::model::Id> ids = selection_ids(editor);
    if (!editor.current() || ids.empty()) return;
    const double dx = value_at(values, 1) * points_per_unit(unit);
    const double dy = value_at(values, 2) * points_per_unit(unit);
    const std::uint64_t counted = rounded_count(value_at(values, 0));
    const std::uint64_t n = counted == 0 ? 1 : std::min<std::uint64_t>(counted, 500);
    object_edit_selecting(editor, window, cx, &texts::UndoTexts::undo_step_and_repeat,
                          [&](doc_format::DocumentState& state,
                              std::optional<std::vector<layout::model::Id>>& selection) -> EditResult {
                              std::vector<layout::model::Id> copies;
                              for (std::uint64_t i = 1; i <= n; ++i) {
                                  const double f = static_cast<double>(i);
                                  const auto made =
                                      layout::model::duplicate_items(state.layout, ids, f * dx, f * dy);
                                  copies.insert(copies.end(), made.begin(), made.end());
                              }
                              selection = std::move(copies);
                              return {};
                          });
}

void set_cell_text(Editor& editor, const CellSelection& cell, std::string_view text, gui::Window& window,
                   EditorContext& cx) {
    object_edit(editor, window, cx, &texts::UndoTexts::undo_table,
                [&](doc_format::DocumentState& state) -> EditResult {
                    layout::model::Story* story = layout::model::find_story_mut(state.layout, cell.story);
                    if (!story || cell.block >= story->blocks.size()) return {};
                    auto* table = std::get_if<layout::model::Table>(&story->blocks.make_mut(cell.block));
                    if (!table) return {};
                    const auto found = std::find_if(table->cells.begin(), table->cells.end(),
                                                    [&](const layout::model::Cell& c) {
                                                        return c.row == cell.row && c.column == cell.column;
                                                    });
                    if (found == table->cells.end()) return {};
                    const std::optional<std::string> style =
                        found->paragraphs.empty() ? std::nullopt : found->paragraphs.front().style;
                    std::vector<layout::model::Para> paras = layout::model::paras_from_lines_c(text, style);
                    if (paras.empty()) paras.push_back(layout::model::new_paragraph(style, ""));
                    found->paragraphs = std::move(paras);
                    return {};
                });
}

void insert_glyph(Editor& editor, char32_t character, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab || !tab->caret) return;
    const std::string utf8 = base::utf8::encode(character);
    const auto styles = tab->history().current_state().layout.styles.sheet.paragraph_styles;
    caret_edit(editor, window, cx, &texts::UndoTexts::undo_typing, CaretCommit::NewStep,
               [&](layout::model::Story& story, layout::model::TextPos at) {
                   return layout::model::insert_story_text(styles, story.blocks, at, utf8);
               });
}

void place_chosen_library_item(Editor& editor, const std::filesystem::path& path, gui::Window& window,
                               EditorContext& cx) {
    gui_kit::close_top_dialog(window, cx.app());
    place_library_item(editor, path, window, cx);
}

}  // namespace quirel_app::editor::commands
