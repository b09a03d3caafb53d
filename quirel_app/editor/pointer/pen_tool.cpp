#include "quirel_app/editor/pointer/pen_tool.hpp"

#include <cmath>
#include <utility>

#include "canvas/hit_test.hpp"
#include "geometry/path.hpp"
#include "layout/model/placement_target.hpp"
#include "quirel_app/editor/canvas/canvas_hit.hpp"
#include "quirel_app/editor/canvas/committing_edits.hpp"
#include "quirel_app/editor/canvas/gestures.hpp"
#include "quirel_app/editor/canvas/new_item_place.hpp"
#include "quirel_app/editor/commands/path_items.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/pointer/canvas_zoom.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::pointer {

namespace model = layout::model;
using geometry::Point;

namespace {

constexpr double kCornerHandle = 2.0;

bool finite_rect(const geometry::Rect& r) {
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

// The shape of a finished path on its page or template side; none when the geometry is not finite or the
// target is gone.
std::optional<model::Id> add_pen_shape(model::Document& d, const PenPath& path, bool closed,
                                       const model::PlacementTarget& target, model::Id layer) {
    geometry::Path geometry =
        commands::pen_points_to_path(path.points, closed ? 1 : 0, {path.placement.x, path.placement.y});
    const std::optional<geometry::Rect> bounds = geometry::path_bounds(geometry);
    if (!bounds || !finite_rect(*bounds)) return std::nullopt;
    std::vector<model::Item>* items = model::target_items(d, target);
    if (items == nullptr) return std::nullopt;
    model::Item item;
    item.id = model::take_id(d);
    item.layer = layer;
    item.kind = model::Shape{model::Path{std::move(geometry)}};
    item.bounds = *bounds;
    if (!closed) item.appearance.fill = model::NoPaint{};
    item.appearance.stroke = model::Stroke{model::Solid{model::SwatchRef{1}, 1.0f}, 1.0};
    items->push_back(std::move(item));
    return items->back().id;
}

}  // namespace

void pen_click(Editor& editor, double x, double y, gui::Window& window, EditorContext& cx) {
    const double reach = canvas_edit::hit_tolerance(canvas_view_zoom(editor, cx.app()));
    if (editor.pen_path && editor.pen_path->points.size() > 2) {
        const Point first = editor.pen_path->points.front().at;
        if (std::hypot(x - first.x, y - first.y) <= reach) {
            finish_pen_path(editor, true, window, cx);
            return;
        }
    }
    const std::optional<StepLayout> layout = clone_current_layout(editor);
    if (!layout) return;
    if (!editor.pen_path) {
        const auto placement = ::canvas::page_at_point(layout->placements, x, y);
        if (!placement) return;
        const Point snapped = canvas_edit::snap_point(editor, *placement, x, y);
        editor.pen_path = PenPath{{}, *placement};
        editor.pen_path->points.push_back({snapped, {}});
        editor.gesture = PenHandleGesture{snapped};
        cx.notify();
        return;
    }
    PenPath& path = *editor.pen_path;
    const Point snapped = canvas_edit::snap_point(editor, path.placement, x, y);
    if (path.points.size() >= kMaxPenPoints) return;
    path.points.push_back({snapped, {}});
    editor.gesture = PenHandleGesture{snapped};
    cx.notify();
}

void drag_pen_handle(Editor& editor, EditorContext& cx, Point anchor, Point pointer) {
    if (!editor.pen_path || editor.pen_path->points.empty()) return;
    const Point h = pointer - anchor;
    editor.pen_path->points.back().handle = std::hypot(h.x, h.y) < kCornerHandle ? Point{} : h;
    cx.notify();
}

void finish_pen_path(Editor& editor, bool closed, gui::Window& window, EditorContext& cx) {
    if (!editor.pen_path) return;
    const PenPath path = std::move(*editor.pen_path);
    editor.pen_path.reset();
    editor.gesture.reset();
    cx.notify();
    if (path.points.size() < (closed ? 3u : 2u)) return;
    DocumentTab* tab = editor.current();
    if (tab == nullptr) return;
    const doc_format::DocumentState* shown = view_document(editor);
    const model::Id layer = canvas_edit::new_item_layer(editor, shown->layout);
    doc_format::DocumentState state = doc_format::clone_document_state(tab->history().current_state());
    const model::PlacementTarget target =
        canvas_edit::new_item_target(tab->history().edited_template, path.placement.page_index);
    const std::optional<model::Id> made = add_pen_shape(state.layout, path, closed, target, layer);
    std::vector<model::Id> selection =
        made ? std::vector<model::Id>{*made} : surviving_selection(tab->history().selection, state.layout);
    canvas_edit::commit_canvas_edit(editor, &texts::UndoTexts::pointer_undo_pen, std::move(state),
                                    std::move(selection), window, cx);
}

}  // namespace quirel_app::editor::pointer
