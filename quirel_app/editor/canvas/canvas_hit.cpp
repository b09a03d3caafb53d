#include "quirel_app/editor/canvas/canvas_hit.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <variant>

#include "geometry/path.hpp"
#include "layout/model/frame_shape.hpp"
#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/templates.hpp"
#include "quirel_app/editor/editor.hpp"
#include "text_engine/path_measure.hpp"

namespace quirel_app::editor::canvas_edit {

namespace model = layout::model;
namespace compose = layout::compose;
using geometry::Point;

namespace {

constexpr double kFrameMargin = 4.0;
constexpr double kPathTextMinimum = 12.0;
constexpr double kPageReach = 200.0;
constexpr double kMaxColumnWidth = 100000.0;

geometry::Affine to_affine(const std::array<double, 6>& t) {
    return {t[0], t[1], t[2], t[3], t[4], t[5]};
}

std::array<double, 6> to_array(const geometry::Affine& t) {
    return {t.a, t.b, t.c, t.d, t.e, t.f};
}

Point page_point(const PagePlacement& placement, double x, double y) {
    return {x - placement.x, y - placement.y};
}

std::optional<PagePlacement> placement_under(const HitView& view, double x, double y) {
    if (view.layout == nullptr) return std::nullopt;
    return ::canvas::page_at_point(view.layout->placements, x, y);
}

// The frame's bottom edge: an auto-height frame reaches down to its text.
double frame_bottom(const compose::ChainFrame& frame) {
    if (frame.auto_height && !std::isnan(frame.content_bottom))
        return std::max(frame.y1, frame.content_bottom);
    return frame.y1;
}

std::optional<Point> into_frame(const compose::ChainFrame& frame, Point p) {
    const auto inverse = ::canvas::invert_transform(to_affine(frame.transform));
    if (!inverse) return std::nullopt;
    return inverse->apply(p);
}

bool within(double v, double lo, double hi, double tol) {
    return lo - tol <= v && v < hi + tol;
}

bool holds_item(const model::Item& item, model::Id id) {
    if (item.id == id) return true;
    const model::Group* group = model::as_group(item);
    return group != nullptr &&
           std::ranges::any_of(group->items, [&](const model::Item& child) { return holds_item(child, id); });
}

// An item drawn over the frame at the point takes the press, so text and tables beneath it are not edited.
bool covered_at(const HitView& view, std::uint64_t page, model::Id frame, Point p) {
    if (!view.layout->document) return false;
    for (const model::Item* item : ::canvas::page_items_topmost_first(*view.layout->document, page, true))
        if (::canvas::item_hit_test(*item, p.x, p.y, 0.0)) return !holds_item(*item, frame);
    return false;
}

const model::Table* table_block(const model::Document& document, model::Id story, std::uint64_t block) {
    const model::Story* s = model::find_story(document, story);
    if (s == nullptr || block >= s->blocks.size()) return nullptr;
    return std::get_if<model::Table>(&s->blocks[block]);
}

const model::Cell* model_cell(const model::Table& table, std::uint64_t row, std::uint64_t column) {
    const auto it = std::ranges::find_if(
        table.cells, [&](const model::Cell& c) { return c.row == row && c.column == column; });
    return it == table.cells.end() ? nullptr : &*it;
}

bool shows_top_level(const model::Document& document, std::uint64_t page, model::Id id) {
    return std::ranges::any_of(model::page_display_items(document, page),
                               [&](const model::PageDisplayItem& e) { return e.item->id == id; });
}

double story_line_reach(const compose::ComposedStory& story) {
    if (story.lines.empty()) return kPathTextMinimum + kFrameMargin;
    double tallest = 0.0;
    for (const compose::StoryLine& line : story.lines)
        tallest = std::max(tallest, static_cast<double>(line.line.ascent + line.line.descent));
    return std::max(kPathTextMinimum, tallest) + kFrameMargin;
}

bool near_text_path(const compose::FrameTextPath& text_path, Point p, double tolerance) {
    const auto position = text_engine::nearest_path_length(text_path.path.segments, p);
    if (!position) return false;
    const auto at = text_engine::point_at_length(text_path.path, position->length);
    if (!at) return false;
    const Point base{at->point.x + at->tangent.y * text_path.baseline_offset,
                     at->point.y - at->tangent.x * text_path.baseline_offset};
    return std::hypot(p.x - base.x, p.y - base.y) <= tolerance;
}

// How near a table's line a press takes the line: the pointer tolerance, but at most a quarter of the
// width (for a column line) or height (for a row line) of the cell under the point. At a low zoom the
// tolerance is more than half a row, and a press anywhere in a small cell took a line instead of the cell.
struct LineReach {
    double column = 0.0;
    double row = 0.0;
};
LineReach line_reach(const compose::TableLayout& table, std::uint64_t frame, Point l, double tolerance) {
    for (const compose::CellLayout& cell : table.cells)
        if (cell.frame == frame && cell.left <= l.x && l.x < cell.right && cell.top <= l.y &&
            l.y < cell.bottom)
            return {std::min(tolerance, (cell.right - cell.left) / 4),
                    std::min(tolerance, (cell.bottom - cell.top) / 4)};
    return {tolerance, tolerance};
}

}  // namespace

double hit_tolerance(double zoom) {
    return kHitPixels / std::max(zoom, 1e-6);
}

std::optional<TableLineHit> canvas_hover_info(const HitView& view, double x, double y) {
    const auto placement = placement_under(view, x, y);
    if (!placement || !view.layout->document || !view.layout->composition) return std::nullopt;
    const model::Document& document = *view.layout->document;
    const double tol = hit_tolerance(view.zoom);
    const Point p = page_point(*placement, x, y);
    for (const compose::ComposedStory& story : *view.layout->composition) {
        if (model::find_story(document, story.story_id) == nullptr) continue;
        for (const compose::TableLayout& table : story.table_layouts) {
            const model::Table* model_table = table_block(document, story.story_id, table.block);
            if (model_table == nullptr) continue;
            for (const compose::TableFragment& fragment : table.fragments) {
                if (fragment.frame >= story.frames.size()) continue;
                const compose::ChainFrame& frame = story.frames[fragment.frame];
                if (frame.page_index != placement->page_index) continue;
                const auto inverse = ::canvas::invert_transform(to_affine(frame.transform));
                if (!inverse) continue;
                const Point l = inverse->apply(p);
                if (!within(l.x, fragment.x0, fragment.x1, tol) ||
                    !within(l.y, fragment.y0, fragment.y1, tol) ||
                    covered_at(view, placement->page_index, frame.item_id, p))
                    continue;
                const LineReach reach = line_reach(table, fragment.frame, l, tol);
                TableLineHit hit{.story = story.story_id,
                                 .block = table.block,
                                 .placement = *placement,
                                 .frame_inverse = to_array(*inverse)};
                double line_x = fragment.x0;
                for (std::size_t i = 0; i < model_table->columns.size(); ++i) {
                    line_x += std::min(std::max(model_table->columns[i], 1.0), kMaxColumnWidth);
                    if (std::abs(l.x - line_x) <= reach.column) {
                        hit.kind = TableLineKind::Column;
                        hit.index = i;
                        hit.across = l.x;
                        return hit;
                    }
                }
                for (const compose::CellLayout& cell : table.cells) {
                    if (cell.frame != fragment.frame) continue;
                    const model::Cell* source = model_cell(*model_table, cell.row, cell.column);
                    if (source == nullptr || source->row_span > 1) continue;
                    if (std::abs(l.y - cell.bottom) <= reach.row && cell.left <= l.x && l.x <= cell.right) {
                        hit.kind = TableLineKind::Row;
                        hit.index = cell.row;
                        hit.across = l.y;
                        hit.row_height = cell.bottom - cell.top;
                        return hit;
                    }
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<TableCellHit> table_cell_at_point(const HitView& view, double x, double y) {
    const auto placement = placement_under(view, x, y);
    if (!placement || !view.layout->composition) return std::nullopt;
    const Point p = page_point(*placement, x, y);
    for (const compose::ComposedStory& story : *view.layout->composition) {
        for (const compose::TableLayout& table : story.table_layouts) {
            for (const compose::CellLayout& cell : table.cells) {
                if (cell.frame >= story.frames.size()) continue;
                const compose::ChainFrame& frame = story.frames[cell.frame];
                if (frame.page_index != placement->page_index) continue;
                const auto l = into_frame(frame, p);
                if (l && cell.left <= l->x && l->x < cell.right && cell.top <= l->y && l->y < cell.bottom &&
                    !covered_at(view, placement->page_index, frame.item_id, p))
                    return TableCellHit{story.story_id, table.block, cell.row, cell.column};
            }
        }
    }
    return std::nullopt;
}

std::optional<TextFrameHit> text_frame_at_point(const HitView& view, double x, double y) {
    const auto placement = placement_under(view, x, y);
    if (!placement || !view.layout->composition) return std::nullopt;
    const double x_min = std::min(placement->x, placement->x + placement->width);
    const double x_max = std::max(placement->x, placement->x + placement->width);
    const double y_min = std::min(placement->y, placement->y + placement->height);
    const double y_max = std::max(placement->y, placement->y + placement->height);
    if (!within(x, x_min, x_max, kPageReach) || !within(y, y_min, y_max, kPageReach)) return std::nullopt;
    const Point p = page_point(*placement, x, y);
    for (const compose::ComposedStory& story : *view.layout->composition) {
        for (std::size_t i = 0; i < story.frames.size(); ++i) {
            const compose::ChainFrame& frame = story.frames[i];
            if (frame.page_index != placement->page_index) continue;
            bool hit = false;
            if (frame.text_path) {
                hit = near_text_path(*frame.text_path, p, story_line_reach(story));
            } else if (const auto l = into_frame(frame, p)) {
                hit = within(l->x, frame.x0, frame.x1, kFrameMargin) &&
                      within(l->y, frame.y0, frame_bottom(frame), kFrameMargin);
            }
            if (hit && !covered_at(view, placement->page_index, frame.item_id, p))
                return TextFrameHit{story.template_page, story.story_id, i, *placement};
        }
    }
    return std::nullopt;
}

std::optional<model::Id> story_port_at_point(const HitView& view, double x, double y) {
    if (view.layout == nullptr || !view.layout->composition) return std::nullopt;
    const double reach = hit_tolerance(view.zoom) * kPortFactor;
    for (const compose::ComposedStory& story : *view.layout->composition) {
        if (story.frames.empty()) continue;
        const compose::ChainFrame& frame = story.frames.back();
        if (!story.overset && std::ranges::find(view.selection, frame.item_id) == view.selection.end())
            continue;
        Point port = to_affine(frame.transform).apply(Point{frame.x1, frame_bottom(frame)});
        const auto shown =
            std::ranges::find(view.layout->placements, frame.page_index, &PagePlacement::page_index);
        if (shown != view.layout->placements.end()) port += Point{shown->x, shown->y};
        if (std::hypot(x - port.x, y - port.y) <= reach) return story.story_id;
    }
    return std::nullopt;
}

std::optional<model::Item> single_selected_item(const HitView& view) {
    if (view.layout == nullptr || !view.layout->document || view.selection.size() != 1) return std::nullopt;
    const model::Item* item = find_document_item(*view.layout->document, view.selection.front());
    if (item == nullptr) return std::nullopt;
    return *item;
}

std::optional<PagePlacement> placement_of_item(const HitView& view, model::Id id) {
    if (view.layout == nullptr || !view.layout->document) return std::nullopt;
    for (const PagePlacement& placement : view.layout->placements)
        if (shows_top_level(*view.layout->document, placement.page_index, id)) return placement;
    return std::nullopt;
}

std::optional<PathPointHit> selected_point_at(const HitView& view, double x, double y) {
    const auto item = single_selected_item(view);
    if (!item) return std::nullopt;
    const auto placement = placement_of_item(view, item->id);
    if (!placement) return std::nullopt;
    const double tol = hit_tolerance(view.zoom);
    std::optional<PathPointHit> best;
    double best_distance = 0.0;
    for (const model::PathAnchor& anchor : model::shape_path_anchors(*item)) {
        const double d = std::hypot(anchor.point.x + placement->x - x, anchor.point.y + placement->y - y);
        if (!(d <= tol)) continue;
        if (!best || std::strong_order(d, best_distance) < 0) {
            best = PathPointHit{item->id, anchor.element, *placement};
            best_distance = d;
        }
    }
    return best;
}

std::optional<model::Id> path_text_hit(const HitView& view, double x, double y) {
    const auto placement = placement_under(view, x, y);
    if (!placement || !view.layout->document) return std::nullopt;
    const double tol = hit_tolerance(view.zoom);
    const Point p = page_point(*placement, x, y);
    for (const model::Item* item : ::canvas::page_items_topmost_first(
             *view.layout->document, placement->page_index, view.editing_template)) {
        const auto* shape = std::get_if<model::Shape>(&item->kind);
        if (shape == nullptr) continue;
        const geometry::Path outline = geometry::transformed(
            model::frame_shape_path(item->frame_shape ? item->frame_shape : std::optional(*shape),
                                    item->bounds, 0.0),
            item->transform);
        const text_engine::MeasuredPath measured = text_engine::measure_path(outline);
        const auto position = text_engine::nearest_path_length(measured.segments, p);
        if (position && position->distance <= tol) return item->id;
    }
    return std::nullopt;
}

std::optional<HandleHit> handle_at_point(const HitView& view, double x, double y) {
    auto item = single_selected_item(view);
    if (!item || model::is_held_still(*view.layout->document, *item)) return std::nullopt;
    const auto placement = placement_of_item(view, item->id);
    if (!placement) return std::nullopt;
    const auto inverse = ::canvas::invert_transform(item->transform);
    if (!inverse) return std::nullopt;
    const double tol =
        hit_tolerance(view.zoom) / std::max(std::sqrt(std::abs(item->transform.determinant())), 1e-6);
    const Point q = inverse->apply(page_point(*placement, x, y));
    for (std::uint8_t h = 0; h < 8; ++h) {
        const Point at = rect_anchor_point(static_cast<ResizeHandle>(h), item->bounds);
        if (std::hypot(q.x - at.x, q.y - at.y) <= tol)
            return HandleHit{*placement, static_cast<ResizeHandle>(h), std::move(*item)};
    }
    return std::nullopt;
}

std::optional<ItemHit> item_at_point(const HitView& view, double x, double y) {
    const auto placement = placement_under(view, x, y);
    if (!placement || !view.layout->document) return std::nullopt;
    const double tol = hit_tolerance(view.zoom);
    const Point p = page_point(*placement, x, y);
    for (const model::Item* item : ::canvas::page_items_topmost_first(
             *view.layout->document, placement->page_index, view.editing_template))
        if (::canvas::item_hit_test(*item, p.x, p.y, tol)) return ItemHit{*placement, item};
    return ItemHit{*placement, nullptr};
}

std::optional<HitView> editor_hit_view(Editor& editor, std::optional<StepLayout>& storage) {
    storage = clone_current_layout(editor);
    if (!storage) return std::nullopt;
    const DocumentTab* tab = editor.current();
    HitView view;
    view.layout = &*storage;
    view.selection = tab->history().selection;
    view.zoom = editor.zoom;
    view.editing_template = tab->history().edited_template.has_value();
    return view;
}

}  // namespace quirel_app::editor::canvas_edit
