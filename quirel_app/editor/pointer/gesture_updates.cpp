#include "quirel_app/editor/pointer/gesture_updates.hpp"

#include <cmath>
#include <numbers>
#include <span>
#include <variant>

#include "canvas/handle_drag.hpp"
#include "canvas/hit_test.hpp"
#include "canvas/snapping.hpp"
#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/canvas/caret.hpp"
#include "quirel_app/editor/canvas/cell_caret.hpp"
#include "quirel_app/editor/canvas/gestures.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/pointer/gradient_tool.hpp"
#include "quirel_app/editor/pointer/pen_tool.hpp"
#include "quirel_app/editor/pointer/table_line_drag.hpp"
#include "quirel_app/editor/preview.hpp"

namespace quirel_app::editor::pointer {

namespace model = layout::model;
using geometry::Affine;
using geometry::Point;
using layout::scene::PagePlacement;

namespace {

constexpr double kTurnStep = std::numbers::pi / 12;

struct Update {
    Editor& editor;
    Point p;
    bool shift;
    double reach;
    gui::Window& window;
    EditorContext& cx;

    void preview(doc_format::DocumentState state) {
        show_preview_state(editor, std::move(state), window, cx);
        cx.notify();
    }

    // A state in which only `items` changed.
    void preview(doc_format::DocumentState state, std::span<const model::Id> items) {
        show_items_preview(editor, std::move(state), items, window, cx);
        cx.notify();
    }

    // A pivot in page coordinates: less the origin of the placement under it, when there is one.
    Point page_pivot(Point pivot) {
        const DocumentTab* tab = editor.current();
        if (tab == nullptr) return pivot;
        const StepLayout& layout =
            editor.transient ? editor.transient->layout : current_layout(*editor.current());
        const auto placement = ::canvas::page_at_point(layout.placements, pivot.x, pivot.y);
        return placement ? pivot - Point{placement->x, placement->y} : pivot;
    }

    void operator()(Marquee& g) {
        g.current = p;
        cx.notify();
    }

    void operator()(MoveGesture& g) {
        double dx = p.x - g.start.x, dy = p.y - g.start.y;
        if (shift && std::fabs(dx) > std::fabs(dy)) {
            dy = 0;
        } else if (shift) {
            dx = 0;
        }
        if (editor.snap_active) {
            std::optional<model::Rect> box;
            for (const model::Id id : g.items)
                if (const model::Item* item = find_document_item(g.base.layout, id)) {
                    const model::Rect extent = model::item_extent(*item);
                    box = box ? box->united(extent) : extent;
                }
            if (box) {
                const model::Rect moved = box->translated({dx, dy});
                const doc_format::DocumentState* shown = view_document(editor);
                const model::Document& document = shown ? shown->layout : g.base.layout;
                const ::canvas::SnapLines lines = ::canvas::page_snap_lines(document, g.page, g.items);
                const double xs[] = {moved.x0, (moved.x0 + moved.x1) / 2, moved.x1};
                const double ys[] = {moved.y0, (moved.y0 + moved.y1) / 2, moved.y1};
                const Point correction = ::canvas::snap_to_lines(xs, ys, lines, reach);
                dx += correction.x;
                dy += correction.y;
            }
        }
        g.moved = dx * dx + dy * dy > 0;
        doc_format::DocumentState state = doc_format::clone_document_state(g.base);
        model::move_items(state.layout, g.items, dx, dy);
        preview(std::move(state), g.items);
    }

    void operator()(ResizeGesture& g) {
        const model::Item* item = find_document_item(g.base.layout, g.item);
        if (item == nullptr) return;
        const auto inverse = ::canvas::invert_transform(item->transform);
        if (!inverse) return;
        Point t = inverse->apply(p - Point{g.placement.x, g.placement.y});
        if (item->transform.is_identity() && editor.snap_active) {
            const model::Id leave_out[] = {g.item};
            const ::canvas::SnapLines lines =
                ::canvas::page_snap_lines(g.base.layout, g.placement.page_index, leave_out);
            const double xs[] = {t.x};
            const double ys[] = {t.y};
            t = t + ::canvas::snap_to_lines(xs, ys, lines, reach);
        }
        doc_format::DocumentState state = doc_format::clone_document_state(g.base);
        const auto* shape = std::get_if<model::Shape>(&item->kind);
        if (shape != nullptr && std::holds_alternative<model::Line>(*shape)) {
            model::Item* line = model::find_layout_item_mut(state.layout, g.item);
            const Point p0 = line->bounds.top_left(), p1 = line->bounds.bottom_right();
            const Point a = rect_anchor_point(g.handle, model::normalized_rect(p0, p1));
            const bool first = std::hypot(p0.x - a.x, p0.y - a.y) < std::hypot(p1.x - a.x, p1.y - a.y);
            if (first) {
                line->bounds.x0 = t.x;
                line->bounds.y0 = t.y;
            } else {
                line->bounds.x1 = t.x;
                line->bounds.y1 = t.y;
            }
        } else {
            const model::Rect sized = ::canvas::resize_rect_by_handle(
                item->bounds, static_cast<std::uint8_t>(g.handle), shift, t.x, t.y);
            model::set_item_bounds(state.layout, g.item, sized);
            // A height the user gives the frame is kept: it no longer grows to fit its text.
            model::Item* resized_item = model::find_layout_item_mut(state.layout, g.item);
            model::TextFrame* frame = resized_item ? model::as_text_frame(*resized_item) : nullptr;
            if (frame && sized.height() != item->bounds.height()) frame->auto_height = false;
        }
        const model::Id resized[] = {g.item};
        preview(std::move(state), resized);
    }

    void operator()(TurnGesture& g) {
        double angle = std::atan2(p.y - g.pivot.y, p.x - g.pivot.x) - g.start_angle;
        if (shift) angle = std::round(angle / kTurnStep) * kTurnStep;
        const Point c = page_pivot(g.pivot);
        const double cos = std::cos(angle), sin = std::sin(angle);
        const Affine turn{cos, sin, -sin, cos, c.x - c.x * cos + c.y * sin, c.y - c.y * cos - c.x * sin};
        doc_format::DocumentState state = doc_format::clone_document_state(g.base);
        model::edit_items(state.layout, g.items, turn);
        preview(std::move(state), g.items);
    }

    void operator()(TransformGesture& g) {
        const Point c = page_pivot(g.pivot);
        const Affine m = ::canvas::handle_drag_transform(g.mode, shift, g.pivot, g.press, p);
        const Affine applied = Affine::translate(c.x, c.y) * m * Affine::translate(-c.x, -c.y);
        doc_format::DocumentState state = doc_format::clone_document_state(g.base);
        model::edit_items(state.layout, g.items, applied);
        preview(std::move(state), g.items);
    }

    void operator()(CreateGesture& g) {
        const Point q = canvas_edit::snap_point(editor, g.placement, p.x, p.y);
        if (shift) {
            const double dx = q.x - g.start.x, dy = q.y - g.start.y;
            const double m = std::max(std::fabs(dx), std::fabs(dy));
            g.current = g.start + Point{dx < 0 ? -m : m, dy < 0 ? -m : m};
        } else {
            g.current = q;
        }
        cx.notify();
    }

    void operator()(MovePictureGesture& g) {
        doc_format::DocumentState state = doc_format::clone_document_state(g.base);
        model::pan_picture(state.layout, g.item, p.x - g.start.x, p.y - g.start.y);
        preview(std::move(state));
    }

    void operator()(MovePointGesture& g) {
        const Point q =
            canvas_edit::snap_point(editor, g.placement, p.x, p.y) - Point{g.placement.x, g.placement.y};
        doc_format::DocumentState state = doc_format::clone_document_state(g.base);
        if (model::edit_item_path(state.layout, g.item, g.point, q.x, q.y)) preview(std::move(state));
    }

    void operator()(TextSelectGesture&) {
        canvas_edit::set_caret_at_point(editor, true, p.x, p.y);
        cx.notify();
    }

    void operator()(CellSelectGesture& g) {
        DocumentTab* tab = editor.current();
        std::optional<StepLayout> storage;
        const auto view = canvas_edit::editor_hit_view(editor, storage);
        if (!tab || !tab->cell_selection || !view) return;
        const auto hit = canvas_edit::table_cell_at_point(*view, p.x, p.y);
        if (!hit || hit->story != g.story || hit->block != g.block) return;
        CellSelection& cell = *tab->cell_selection;
        if (hit->row == cell.row && hit->column == cell.column) {
            // Within the pressed cell the drag selects its text from where the press put the caret.
            if (!cell.corner && cell.text && !cell.anchor) cell.anchor = cell.text;
            cell.corner.reset();
            cell.text = canvas_edit::cell_text_at_point(*view, *hit, p.x, p.y);
        } else {
            cell.corner = CellPosition{hit->row, hit->column};
            cell.text.reset();
            cell.anchor.reset();
        }
        cx.notify();
    }

    void operator()(GuideGesture& g) {
        g.position = g.vertical ? p.x : p.y;
        cx.notify();
    }

    void operator()(PenHandleGesture& g) { drag_pen_handle(editor, cx, g.anchor, p); }

    void operator()(GradientDirectionGesture& g) {
        drag_gradient_direction(editor, g.base, g.item, shift, window, cx, g.start, p);
    }

    void operator()(TableColumnLine& g) {
        preview(drag_along_axis(g, canvas_edit::TableLineKind::Column, p.x, p.y));
    }
    void operator()(TableRowLine& g) {
        preview(drag_along_axis(g, canvas_edit::TableLineKind::Row, p.x, p.y));
    }
};

}  // namespace

void update_gesture(Editor& editor, Point pointer, bool shift, double reach, gui::Window& window,
                    EditorContext& cx) {
    if (!editor.gesture) return;
    std::visit(Update{editor, pointer, shift, reach, window, cx}, *editor.gesture);
}

}  // namespace quirel_app::editor::pointer
