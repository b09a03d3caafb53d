#include "quirel_app/editor/pointer/table_line_drag.hpp"

#include <algorithm>
#include <variant>

#include "layout/model/story.hpp"

namespace quirel_app::editor::pointer {

namespace model = layout::model;

doc_format::DocumentState drag_along_axis(const TableLine& line, canvas_edit::TableLineKind axis, double x,
                                          double y) {
    const auto& [a, b, c, d, e, f] = line.frame_inverse;
    const double u = x - line.placement.x, v = y - line.placement.y;
    const bool column = axis == canvas_edit::TableLineKind::Column;
    const double delta = (column ? a * u + c * v + e : b * u + d * v + f) - line.start;

    doc_format::DocumentState state = doc_format::clone_document_state(line.base);
    const model::Story* story = model::find_story(state.layout, line.story);
    if (story == nullptr || line.block >= story->blocks.size() ||
        !std::holds_alternative<model::Table>(story->blocks[line.block]))
        return state;
    const auto& widths = std::get<model::Table>(story->blocks[line.block]).columns;
    const auto& heights = std::get<model::Table>(story->blocks[line.block]).rows;
    const std::size_t i = line.line;
    if (column ? i >= widths.size() : i >= heights.size()) return state;

    model::Table& table =
        std::get<model::Table>(model::find_story_mut(state.layout, line.story)->blocks.make_mut(line.block));
    if (!column) {
        table.rows[i] = std::clamp(line.start_row_height + delta, kSmallestTableLine, kLargestTableLine);
    } else if (i + 1 < table.columns.size()) {
        const double pair = table.columns[i] + table.columns[i + 1];
        table.columns[i] = std::clamp(table.columns[i] + delta, kSmallestTableLine,
                                      std::max(pair - kSmallestTableLine, kSmallestTableLine));
        table.columns[i + 1] = std::max(pair - table.columns[i], kSmallestTableLine);
    } else {
        table.columns[i] = std::clamp(table.columns[i] + delta, kSmallestTableLine, kLargestTableLine);
    }
    return state;
}

}  // namespace quirel_app::editor::pointer
