#include "quirel_app/editor/canvas/gestures.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

#include "canvas/snapping.hpp"
#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/templates.hpp"
#include "quirel_app/editor/canvas/caret.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::canvas_edit {

namespace model = layout::model;
using geometry::Point;

namespace {

constexpr double kTurnReach = 3.0;  // corner turns from one to three tolerances off a corner

doc_format::DocumentState state_in_view(const Editor& editor) {
    const doc_format::DocumentState* state = view_document(editor);
    return state ? doc_format::clone_document_state(*state) : doc_format::DocumentState{};
}

bool is_selected(const Editor& editor, model::Id id) {
    const DocumentTab* tab = editor.current();
    return tab && std::ranges::find(tab->history().selection, id) != tab->history().selection.end();
}

// A turn starts between one and three tolerances from a corner of the one selected item.
bool try_corner_turn(Editor& editor, const HitView& view, double x, double y) {
    const auto item = single_selected_item(view);
    if (!item || model::is_held_still(*view.layout->document, *item)) return false;
    const auto placement = placement_of_item(view, item->id);
    if (!placement) return false;
    const double tol = hit_tolerance(view.zoom);
    const model::Rect& b = item->bounds;
    const Point origin{placement->x, placement->y};
    for (const Point corner : {b.top_left(), b.top_right(), b.bottom_right(), b.bottom_left()}) {
        const Point at = item->transform.apply(corner) + origin;
        const double d = std::hypot(x - at.x, y - at.y);
        if (!(tol < d && d <= kTurnReach * tol)) continue;
        const Point pivot = item->transform.apply(b.center()) + origin;
        editor.gesture = TurnGesture{state_in_view(editor), selection_ids(editor), pivot,
                                     std::atan2(y - pivot.y, x - pivot.x)};
        return true;
    }
    return false;
}

bool is_empty_picture_frame(const model::Item& item) {
    const model::ImageFrame* frame = model::as_image_frame(item);
    return frame != nullptr && !frame->asset;
}

bool has_picture(const model::Item& item) {
    const model::ImageFrame* frame = model::as_image_frame(item);
    return frame != nullptr && frame->asset.has_value();
}

// What a double click does on the item; true when the press is done.
bool double_click(Editor& editor, const HitView& view, const model::Item& item,
                  const PagePlacement& placement, gui::Window& window, EditorContext& cx, double x,
                  double y) {
    if (is_empty_picture_frame(item)) {
        set_selection(editor, {item.id}, cx);
        if (editor.services && editor.services->ask_place_files)
            editor.services->ask_place_files(editor, window, cx);
        return true;
    }
    if (model::as_group(item)) {
        const auto child =
            hit_group_child({x, y}, {placement.x, placement.y}, hit_tolerance(view.zoom), item);
        if (!child) return false;
        set_selection(editor, {*child}, cx);
        return true;
    }
    // The selection and text tools put the caret in a cell before this; the other tools open its text.
    if (model::as_text_frame(item)) {
        if (const auto cell = table_cell_at_point(view, x, y)) {
            if (DocumentTab* tab = editor.current()) tab->cell_selection = *cell;
            if (editor.services && editor.services->open_cell_text_window)
                editor.services->open_cell_text_window(editor, window, cx);
            return true;
        }
        set_selection(editor, {item.id}, cx);
        set_caret_at_point(editor, view, false, x, y);
        editor.tool = Tool{};
        editor.tool_chosen = true;
        cx.notify();
        return true;
    }
    return false;
}

}  // namespace

std::optional<model::Id> hit_group_child(Point point, Point page_origin, double tolerance,
                                         const model::Item& group) {
    const model::Group* members = model::as_group(group);
    if (members == nullptr) return std::nullopt;
    const Point p = point - page_origin;
    for (auto it = members->items.rbegin(); it != members->items.rend(); ++it)
        if (::canvas::item_hit_test(*it, p.x, p.y, tolerance)) return it->id;
    return std::nullopt;
}

std::optional<Point> item_displacement(const model::Document& a, const model::Document& b, model::Id id) {
    const model::Item* before = find_document_item(a, id);
    const model::Item* after = find_document_item(b, id);
    if (before == nullptr || after == nullptr) return std::nullopt;
    return model::item_extent(*after).origin() - model::item_extent(*before).origin();
}

Point snap_point(const HitView& view, bool snapping, const PagePlacement& placement, double x, double y) {
    if (view.layout == nullptr || !view.layout->document || !snapping) return {x, y};
    const double probe_x[] = {x - placement.x};
    const double probe_y[] = {y - placement.y};
    const ::canvas::SnapLines lines =
        ::canvas::page_snap_lines(*view.layout->document, placement.page_index, {});
    return Point{x, y} + ::canvas::snap_to_lines(probe_x, probe_y, lines, hit_tolerance(view.zoom));
}

Point snap_point(Editor& editor, const PagePlacement& placement, double x, double y) {
    std::optional<StepLayout> storage;
    const auto view = editor_hit_view(editor, storage);
    if (!view) return {x, y};
    return snap_point(*view, editor.snap_active, placement, x, y);
}

void begin_canvas_drag(Editor& editor, const TableLineHit& start, EditorContext& cx) {
    TableLine line{start.index,         start.story,  start.block,      start.placement,
                   start.frame_inverse, start.across, start.row_height, state_in_view(editor)};
    if (start.kind == TableLineKind::Column)
        editor.gesture = TableColumnLine{std::move(line)};
    else
        editor.gesture = TableRowLine{std::move(line)};
    cx.notify();
}

void begin_create_drag(Editor& editor, double x, double y) {
    std::optional<StepLayout> storage;
    const auto view = editor_hit_view(editor, storage);
    if (!view) return;
    const auto placement = ::canvas::page_at_point(view->layout->placements, x, y);
    if (!placement) return;
    const Point start = snap_point(*view, editor.snap_active, *placement, x, y);
    editor.gesture = CreateGesture{start, start, *placement};
    editor.current()->current_page = placement->page_index;
}

void canvas_press(Editor& editor, PressKeys keys, gui::Window& window, EditorContext& cx, double x,
                  double y) {
    std::optional<StepLayout> storage;
    const auto view = editor_hit_view(editor, storage);
    if (!view) return;
    if (const auto handle = handle_at_point(*view, x, y)) {
        editor.gesture =
            ResizeGesture{state_in_view(editor), handle->item.id, handle->placement, handle->handle};
        return;
    }
    if (try_corner_turn(editor, *view, x, y)) return;
    const auto hit = item_at_point(*view, x, y);
    if (!hit) return;
    editor.current()->current_page = hit->placement.page_index;
    if (hit->item == nullptr) {
        if (!keys.shift) set_selection(editor, {}, cx);
        editor.gesture = Marquee{{x, y}, {x, y}};
        return;
    }
    const model::Item* found = find_document_item(*view->layout->document, hit->item->id);
    if (found == nullptr) return;
    const model::Item item = *found;
    if (keys.clicks > 1 && double_click(editor, *view, item, hit->placement, window, cx, x, y)) return;
    if (editor.tool.kind == ToolKind::DirectSelection && has_picture(item)) {
        set_selection(editor, {item.id}, cx);
        editor.gesture = MovePictureGesture{state_in_view(editor), {x, y}, item.id};
        return;
    }
    if (keys.shift) {
        std::vector<model::Id> ids = selection_ids(editor);
        const auto at = std::ranges::find(ids, item.id);
        if (at != ids.end())
            ids.erase(at);
        else
            ids.push_back(item.id);
        set_selection(editor, std::move(ids), cx);
        return;
    }
    if (!is_selected(editor, item.id)) set_selection(editor, {item.id}, cx);
    std::vector<model::Id> movable = model::unlocked_ids(*view->layout->document, selection_ids(editor));
    if (movable.empty()) return;
    editor.gesture = MoveGesture{state_in_view(editor),     std::move(movable), {x, y},
                                 hit->placement.page_index, keys.option,        false};
}

void transform_tool_press(Editor& editor, TransformMode mode, PressKeys keys, gui::Window& window,
                          EditorContext& cx, double x, double y) {
    std::optional<StepLayout> storage;
    const auto view = editor_hit_view(editor, storage);
    if (!view) return;
    const std::vector<model::Id> selection = selection_ids(editor);
    const auto hit = item_at_point(*view, x, y);
    const bool off_selection = hit && hit->item && !is_selected(editor, hit->item->id);
    if (selection.empty() || off_selection) {
        canvas_press(editor, keys, window, cx, x, y);
        return;
    }
    const model::Document& document = *view->layout->document;
    const std::vector<model::Id> movable = model::unlocked_ids(document, selection);
    if (movable.empty()) return;
    const auto placement = placement_of_item(*view, movable.front());
    std::optional<model::Rect> box;
    for (const model::Id id : movable) {
        const model::Item* item = find_document_item(document, id);
        if (item == nullptr) continue;
        const model::Rect extent = model::item_extent(*item);
        box = box ? box->united(extent) : extent;
    }
    if (!box) return;
    const Point origin = placement ? Point{placement->x, placement->y} : Point{};
    editor.gesture = TransformGesture{state_in_view(editor), movable, box->center() + origin, {x, y}, mode};
}

}  // namespace quirel_app::editor::canvas_edit
