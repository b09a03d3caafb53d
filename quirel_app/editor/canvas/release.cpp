#include "quirel_app/editor/canvas/release.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "canvas/hit_test.hpp"
#include "doc/history.hpp"
#include "layout/model/item_copy.hpp"
#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/placement_target.hpp"
#include "layout/model/story_edit.hpp"
#include "quirel_app/editor/canvas/canvas_hit.hpp"
#include "quirel_app/editor/canvas/committing_edits.hpp"
#include "quirel_app/editor/canvas/gestures.hpp"
#include "quirel_app/editor/canvas/new_item_place.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor::canvas_edit {

namespace model = layout::model;
using geometry::Point;
using texts::Catalogue;

namespace {

constexpr double kMarqueeMinimum = 2.0;
constexpr double kClickSize = 4.0;
constexpr double kDefaultSize = 72.0;
constexpr double kGuideReach = 200.0;

void commit_preview(Editor& editor, std::optional<Preview>& preview, doc::UndoText label,
                    std::vector<model::Id> selection, gui::Window& window, EditorContext& cx) {
    if (preview)
        commit_canvas_edit(editor, label, std::move(preview->state), std::move(selection), window, cx);
    cx.notify();
}

void release_move(Editor& editor, MoveGesture& move, std::optional<Preview>& preview, gui::Window& window,
                  EditorContext& cx) {
    if (!preview || !move.moved) {
        canvas_refresh(editor, window, cx);
        return;
    }
    if (!move.duplicate) {
        commit_canvas_edit(editor, &texts::UndoTexts::undo_move, std::move(preview->state), move.items,
                           window, cx);
        return;
    }
    const std::optional<Point> offset =
        move.items.empty() ? std::nullopt
                           : item_displacement(move.base.layout, preview->state.layout, move.items.front());
    const Point d = offset.value_or(Point{});
    doc_format::DocumentState state = doc_format::clone_document_state(move.base);
    std::vector<model::Id> copies = model::duplicate_items(state.layout, move.items, d.x, d.y);
    commit_canvas_edit(editor, &texts::UndoTexts::undo_duplicate, std::move(state), std::move(copies), window,
                       cx);
}

void release_marquee(Editor& editor, const Marquee& marquee, EditorContext& cx) {
    const model::Rect box = model::Rect::from_corners(marquee.start, marquee.current);
    if (box.width() < kMarqueeMinimum && box.height() < kMarqueeMinimum) {
        cx.notify();
        return;
    }
    std::optional<StepLayout> storage;
    const auto view = editor_hit_view(editor, storage);
    if (!view || !view->layout->document) return;
    std::vector<model::Id> ids = selection_ids(editor);
    for (const PagePlacement& placement : view->layout->placements) {
        const model::Rect local = box.translated({-placement.x, -placement.y});
        for (const model::Item* item : ::canvas::page_items_topmost_first(
                 *view->layout->document, placement.page_index, view->editing_template)) {
            const model::Rect extent = model::item_extent(*item);
            const double w = std::min(local.x1, extent.x1) - std::max(local.x0, extent.x0);
            const double h = std::min(local.y1, extent.y1) - std::max(local.y0, extent.y0);
            if (w > 0 && h > 0 && w * h > 0 && std::ranges::find(ids, item->id) == ids.end())
                ids.push_back(item->id);
        }
    }
    set_selection(editor, std::move(ids), cx);
}

// A click with the text tool fills the column under it from the click down.
model::Rect column_frame(const model::Document& d, std::size_t page, Point click) {
    model::Rect area = model::content_box(d, page);
    for (const model::Rect& column : model::page_column_rects(d, page))
        if (column.x0 <= click.x && click.x <= column.x1) {
            area = column;
            break;
        }
    area.y0 = std::max(click.y, area.y0);
    return area;
}

model::Id take_item_id(model::Document& d) {
    const model::Id id = std::max<model::Id>(d.next_id, 1);
    d.next_id = id + 1;
    return id;
}

model::Shape tool_shape(const Editor& editor) {
    switch (shape_of(editor.tool)) {
        case ShapeTool::Ellipse:
            return model::Ellipse{};
        case ShapeTool::Polygon:
            return model::Polygon{std::clamp<std::uint16_t>(editor.polygon_sides, 3, 100),
                                  editor.polygon_star ? 0.45 : 0.0};
        case ShapeTool::Line:
            return model::Line{};
        case ShapeTool::Rectangle:
            break;
    }
    return model::Rectangle{};
}

void release_create(Editor& editor, const CreateGesture& create, gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (tab == nullptr) return;
    const PagePlacement& placement = create.placement;
    const Point a{create.start.x - placement.x, create.start.y - placement.y};
    const Point b{create.current.x - placement.x, create.current.y - placement.y};
    model::Rect rect = model::Rect::from_corners(a, b);
    const ToolKind tool = editor.tool.kind;
    const bool line = is_shape(editor.tool, ShapeTool::Line);
    const model::Document& current = tab->history().current_state().layout;
    if (rect.width() < kClickSize && rect.height() < kClickSize && !line) {
        if (tool == ToolKind::Text)
            rect = column_frame(current, placement.page_index, a);
        else if (tool == ToolKind::Frame || tool == ToolKind::Shape || tool == ToolKind::Table)
            rect = model::Rect{a.x, a.y, a.x, a.y}.inflated(kDefaultSize / 2);
        else
            return;
    }
    const std::optional<model::Id> edited = tab->history().edited_template;
    const model::PlacementTarget target = new_item_target(edited, placement.page_index);
    const model::Id layer = new_item_layer(editor, current);
    if (tool == ToolKind::Table) {
        if (editor.services && editor.services->open_table_sheet_window)
            editor.services->open_table_sheet_window(editor, rect, window, cx);
        return;
    }

    doc_format::DocumentState state = doc_format::clone_document_state(tab->history().current_state());
    model::Document& d = state.layout;
    std::optional<model::Id> made;
    doc::UndoText label = &texts::UndoTexts::undo_shape;
    if (tool == ToolKind::Text) {
        label = &texts::UndoTexts::undo_text_frame;
        made = model::new_story_frame(d, target, rect, {}, layer);
    } else if (std::vector<model::Item>* items = model::target_items(d, target)) {
        model::Item item;
        item.id = take_item_id(d);
        item.layer = layer;
        item.bounds = line ? model::Rect{a.x, a.y, b.x, b.y} : rect;
        if (tool == ToolKind::Frame) {
            label = &texts::UndoTexts::undo_picture_frame;
            item.kind = model::ImageFrame{};
            if (editor.ellipse_frame) item.frame_shape = model::Ellipse{};
            item.appearance.fill = model::NoPaint{};
            item.appearance.stroke = model::Stroke{model::NoPaint{}, 0.0};
        } else {
            item.kind = tool_shape(editor);
            item.appearance.stroke = model::Stroke{model::Solid{model::SwatchRef{1}, 1.0f}, line ? 1.0 : 0.5};
        }
        made = item.id;
        items->push_back(std::move(item));
    }
    const std::size_t steps_before = tab->history().steps.size();
    std::vector<model::Id> selection =
        made ? std::vector<model::Id>{*made} : surviving_selection(tab->history().selection, d);
    const bool added = commit_canvas_edit(editor, label, std::move(state), std::move(selection), window, cx);
    if (!added && tab->history().steps.size() != steps_before) canvas_refresh(editor, window, cx);
    if (!added) return;
    // The text tool stays, so the next click makes or enters another frame; the caret goes in this one.
    if (tool != ToolKind::Text) editor.tool = Tool{};
    if (tool != ToolKind::Text || !made) return;
    const model::Item* frame = find_document_item(tab->history().current_state().layout, *made);
    if (const model::TextFrame* text = frame ? model::as_text_frame(*frame) : nullptr)
        tab->caret = TextCaret{*made, text->story, {}, {}};
}

void release_guide(Editor& editor, const GuideGesture& guide, gui::Window& window, EditorContext& cx) {
    std::optional<StepLayout> storage;
    const auto view = editor_hit_view(editor, storage);
    if (!view) return;
    const Point pointer = editor.last_pointer.value_or(Point{});
    const auto placement = guide.vertical
                               ? ::canvas::page_at_point(view->layout->placements, guide.position, pointer.y)
                               : ::canvas::page_at_point(view->layout->placements, pointer.x, guide.position);
    if (!placement) return;
    const double d = guide.position - (guide.vertical ? placement->x : placement->y);
    const double extent = guide.vertical ? placement->width : placement->height;
    if (d < -kGuideReach || d > extent + kGuideReach) return;
    const std::optional<model::Id> edited = editor.current()->history().edited_template;
    GuideRequest request;
    request.on_template = edited.has_value();
    request.right_page = placement->page_index != 1;
    request.target = edited ? *edited : placement->page_index;
    request.position = d;
    request.vertical = guide.vertical;
    add_guide(editor, &texts::UndoTexts::undo_guide, window, cx, request);
}

}  // namespace

void canvas_release(Editor& editor, gui::Window& window, EditorContext& cx) {
    editor.space_panning = false;
    editor.gesture_anchor.value = 0;
    if (!editor.gesture) return;
    CanvasGesture gesture = std::move(*editor.gesture);
    editor.gesture.reset();
    std::optional<Preview> preview = std::move(editor.transient);
    editor.transient.reset();
    std::visit(
        [&](auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, TableColumnLine> || std::is_same_v<G, TableRowLine>) {
                commit_preview(editor, preview, &texts::UndoTexts::undo_table_line, selection_ids(editor),
                               window, cx);
            } else if constexpr (std::is_same_v<G, Marquee>) {
                release_marquee(editor, g, cx);
            } else if constexpr (std::is_same_v<G, MoveGesture>) {
                release_move(editor, g, preview, window, cx);
            } else if constexpr (std::is_same_v<G, ResizeGesture>) {
                commit_preview(editor, preview, &texts::UndoTexts::undo_resize, {g.item}, window, cx);
            } else if constexpr (std::is_same_v<G, TurnGesture>) {
                commit_preview(editor, preview, &texts::UndoTexts::undo_turn, g.items, window, cx);
            } else if constexpr (std::is_same_v<G, TransformGesture>) {
                const doc::UndoText label = g.mode == TransformMode::Turn    ? &texts::UndoTexts::undo_turn
                                            : g.mode == TransformMode::Scale ? &texts::UndoTexts::undo_resize
                                                                             : &texts::UndoTexts::undo_slant;
                commit_preview(editor, preview, label, g.items, window, cx);
            } else if constexpr (std::is_same_v<G, CreateGesture>) {
                release_create(editor, g, window, cx);
            } else if constexpr (std::is_same_v<G, MovePictureGesture>) {
                commit_preview(editor, preview, &texts::UndoTexts::undo_move_picture, {g.item}, window, cx);
            } else if constexpr (std::is_same_v<G, MovePointGesture>) {
                commit_preview(editor, preview, &texts::UndoTexts::undo_move_point, {g.item}, window, cx);
            } else if constexpr (std::is_same_v<G, GuideGesture>) {
                release_guide(editor, g, window, cx);
            } else if constexpr (std::is_same_v<G, GradientDirectionGesture>) {
                if (!preview) canvas_refresh(editor, window, cx);
                commit_preview(editor, preview, &texts::UndoTexts::undo_gradient_direction, {g.item}, window,
                               cx);
            } else {
                cx.notify();
            }
        },
        gesture);
}

}  // namespace quirel_app::editor::canvas_edit
