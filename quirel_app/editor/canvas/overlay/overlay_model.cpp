#include "quirel_app/editor/canvas/overlay/overlay_model.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "canvas/hit_test.hpp"
#include "canvas/viewport.hpp"
#include "geometry/flatten.hpp"
#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/templates.hpp"
#include "quirel_app/editor/canvas/canvas_hit.hpp"
#include "quirel_app/editor/canvas/overlay/overlay_parts.hpp"
#include "quirel_app/editor/canvas/overlay/placements_near.hpp"
#include "quirel_app/editor/commands/path_items.hpp"
#include "quirel_app/editor/spelling/editor_spelling.hpp"
#include "shell/settings_store.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

namespace model = layout::model;
using namespace overlay_parts;

// Well under a point, so the pen preview follows its curves at any usual zoom.
constexpr double kPenFlattening = 0.1;
constexpr std::size_t kMostGridLines = 2000;
constexpr double kHoverReach = 50.0;
constexpr double kGuideOverhang = 20.0;
constexpr double kShownMargin = 200.0;  // view pixels around the view whose pages are still overlaid

OverlayQuad box(double x0, double y0, double x1, double y1) {
    return {Point{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

struct SideMargins {
    double left = 0;
    double right = 0;
};

SideMargins side_margins(const model::Document& document, std::size_t page) {
    const model::Margins& m = document.setup.margins;
    if (model::is_left_page(document.setup, page)) return {m.outside, m.inside};
    return {m.inside, m.outside};
}

bool on_hidden_layer(const model::Document& document, const model::Item& item) {
    const auto layer = std::ranges::find(document.layers, item.layer, &model::Layer::id);
    return layer != document.layers.end() && !layer->visible;
}

void add_page_guides(CanvasOverlay& overlay, const model::Document& document, const PagePlacement& at) {
    const std::size_t page = at.page_index;
    const Point origin{at.x, at.y};
    const model::PageSize size = model::page_size(document, page);
    const SideMargins side = side_margins(document, page);
    const model::Margins& m = document.setup.margins;
    const double x1 = std::max(size.width - side.right, side.left);
    const double y1 = std::max(size.height - m.bottom, m.top);
    overlay.margins.push_back(offset(box(side.left, m.top, x1, y1), origin));

    const std::vector<model::Rect> columns = model::page_column_rects(document, page);
    for (std::size_t i = 1; i < columns.size(); ++i) {
        const model::Rect& l = columns[i - 1];
        const model::Rect& r = columns[i];
        overlay.columns.push_back({offset(Point{l.x1, l.y0}, origin), offset(Point{l.x1, l.y1}, origin)});
        overlay.columns.push_back({offset(Point{r.x0, r.y0}, origin), offset(Point{r.x0, r.y1}, origin)});
    }

    const model::Insets& bleed = document.setup.bleed;
    const bool swap = model::is_left_page(document.setup, page);
    const double left = swap ? bleed.right : bleed.left;
    const double right = swap ? bleed.left : bleed.right;
    overlay.bleed.push_back(
        offset(box(-left, -bleed.top, size.width + right, size.height + bleed.bottom), origin));

    for (const model::Guide& guide : model::page_guides(document, page)) {
        const OverlaySegment s =
            guide.vertical
                ? OverlaySegment{{guide.at, -kGuideOverhang}, {guide.at, size.height + kGuideOverhang}}
                : OverlaySegment{{-kGuideOverhang, guide.at}, {size.width + kGuideOverhang, guide.at}};
        overlay.guides.push_back({offset(s.a, origin), offset(s.b, origin)});
    }
}

void add_baseline_grid(CanvasOverlay& overlay, const model::Document& document, const PagePlacement& at) {
    const model::PageSize size = model::page_size(document, at.page_index);
    const SideMargins side = side_margins(document, at.page_index);
    const double top = document.setup.margins.top;
    const double step = std::max(document.setup.baseline_grid.increment, 1.0);
    const double x1 = std::max(size.width - side.right, side.left);
    double y = document.setup.baseline_grid.start;
    for (std::size_t i = 0; i < kMostGridLines && y <= size.height; ++i, y += step) {
        if (y < top) continue;
        overlay.baseline_grid.push_back({{at.x + side.left, at.y + y}, {at.x + x1, at.y + y}});
    }
}

bool is_frame(const model::Item& item) {
    return std::holds_alternative<model::TextFrame>(item.kind) ||
           std::holds_alternative<model::ImageFrame>(item.kind);
}

void add_frame_edges(CanvasOverlay& overlay, const model::Document& document, const PagePlacement& at,
                     bool show_edges, bool editing_template) {
    const Point origin{at.x, at.y};
    for (const model::PageDisplayItem& entry : model::page_display_items(document, at.page_index)) {
        const model::Item& item = *entry.item;
        if (item.hidden || on_hidden_layer(document, item) || !is_frame(item)) continue;
        const OverlayQuad q = offset(item_quad(item), origin);
        if (show_edges) {
            const bool from_template = std::holds_alternative<model::TemplateSource>(entry.source);
            (from_template && !editing_template ? overlay.template_frame_edges : overlay.frame_edges)
                .push_back(q);
        }
        const auto* picture = std::get_if<model::ImageFrame>(&item.kind);
        if (picture && !picture->asset) overlay.empty_picture_frames.push_back(q);
    }
}

bool near_placement(const PagePlacement& at, Point p) {
    return p.x >= at.x - kHoverReach && p.x <= at.x + at.width + kHoverReach && p.y >= at.y - kHoverReach &&
           p.y <= at.y + at.height + kHoverReach;
}

void add_hover(CanvasOverlay& overlay, const model::Document& document, const PagePlacement& at,
               Point pointer, double tolerance, bool editing_template, std::span<const model::Id> selection) {
    for (const model::Item* item :
         canvas::page_items_topmost_first(document, at.page_index, editing_template)) {
        if (!canvas::item_hit_test(*item, pointer.x - at.x, pointer.y - at.y, tolerance)) continue;
        if (std::ranges::find(selection, item->id) != selection.end()) return;
        if (const model::Item* found = find_document_item(document, item->id))
            overlay.hover = offset(item_quad(*found), {at.x, at.y});
        return;
    }
}

bool page_shows(const model::Document& document, std::size_t page, model::Id id) {
    for (const model::PageDisplayItem& entry : model::page_display_items(document, page)) {
        bool found = false;
        model::visit_objects(*entry.item, [&](const model::Item& item) { found = found || item.id == id; });
        if (found) return true;
    }
    return false;
}

void add_selection(CanvasOverlay& overlay, const model::Document& document,
                   std::span<const PagePlacement> placements, std::span<const model::Id> selection,
                   bool direct_tool, bool has_caret) {
    for (const model::Id id : selection) {
        const auto at = std::ranges::find_if(
            placements, [&](const PagePlacement& p) { return page_shows(document, p.page_index, id); });
        if (at == placements.end()) continue;
        const model::Item* item = find_document_item(document, id);
        if (!item) continue;
        const Point origin{at->x, at->y};
        if (direct_tool && selection.size() == 1) {
            for (const model::PathAnchor& anchor : model::shape_path_anchors(*item))
                overlay.path_points.push_back(offset(anchor.point, origin));
        }
        const OverlayQuad q = offset(item_quad(*item), origin);
        const auto layer = std::ranges::find(document.layers, item->layer, &model::Layer::id);
        overlay.selection_outlines.push_back(
            {q, layer == document.layers.end() ? std::nullopt : layer_colour(layer->color)});
        if (!has_caret && selection.size() == 1) overlay.single_selection = q;
    }
}

void add_drag(CanvasOverlay& overlay, const Editor& editor) {
    if (!editor.gesture) return;
    if (const auto* marquee = std::get_if<Marquee>(&*editor.gesture)) {
        overlay.marquee = OverlaySegment{marquee->start, marquee->current};
    } else if (const auto* create = std::get_if<CreateGesture>(&*editor.gesture)) {
        overlay.create_rect = {create->start, create->current};
        const bool line = is_shape(editor.tool, ShapeTool::Line);
        overlay.create_kind = line ? canvas::CreateKind::Line : canvas::CreateKind::Rectangle;
    } else if (const auto* guide = std::get_if<GuideGesture>(&*editor.gesture)) {
        overlay.guide_drag = canvas::GuideDrag{guide->vertical, guide->position};
    } else if (const auto* gradient = std::get_if<GradientDirectionGesture>(&*editor.gesture)) {
        overlay.gradient_drag = OverlaySegment{gradient->start, gradient->current};
    }
}

void add_pen(CanvasOverlay& overlay, const Editor& editor) {
    if (editor.tool.kind != ToolKind::Pen || !editor.pen_path) return;
    std::vector<PenPoint> points = editor.pen_path->points;
    const bool dragging_handle = editor.gesture && std::holds_alternative<PenHandleGesture>(*editor.gesture);
    if (!dragging_handle && editor.last_pointer) points.push_back({*editor.last_pointer, {0, 0}});
    for (const geometry::Polyline& line :
         geometry::flatten(commands::pen_points_to_path(points, 0, {0, 0}), kPenFlattening)) {
        overlay.pen_path.insert(overlay.pen_path.end(), line.points.begin(), line.points.end());
    }
    for (const PenPoint& p : editor.pen_path->points) {
        overlay.pen_anchors.push_back(p.at);
        if (p.handle.x != 0 || p.handle.y != 0)
            overlay.pen_handles.push_back(
                {{p.at.x - p.handle.x, p.at.y - p.handle.y}, {p.at.x + p.handle.x, p.at.y + p.handle.y}});
    }
}

}  // namespace

OverlayDisplay overlay_display(const shell::Preferences& p) {
    return {p.rulers, p.guides, p.frame_edges, p.baseline_grid, p.hidden_chars, p.threads, p.spelling};
}

std::optional<ViewSnapshot> clone_view_snapshot(const StepLayout& layout) {
    if (!layout.document || !layout.composition) return std::nullopt;
    return ViewSnapshot{layout.document, layout.placements, layout.composition};
}

std::optional<gui::Rgba> layer_colour(std::string_view text) {
    while (text.starts_with('#')) text.remove_prefix(1);
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return gui::rgb(value & 0xFFFFFF);
}

canvas::CanvasOverlay build_canvas_overlay(Editor& editor, gui::App& app) {
    const OverlayDisplay display = overlay_display(shell::current_settings(app));
    if (!editor.canvas) return build_overlay(editor, display, editor.zoom);
    const canvas::Viewport& viewport = editor.canvas.read(app).viewport;
    // Page labels and ports stand a little outside their pages.
    const double margin = kShownMargin / std::max(viewport.zoom, 1e-6);
    return build_overlay(editor, display, viewport.zoom, canvas::visible_doc_rect(viewport).inflated(margin));
}

canvas::CanvasOverlay build_overlay(Editor& editor, const OverlayDisplay& display, double zoom,
                                    std::optional<geometry::Rect> shown) {
    CanvasOverlay overlay;
    const bool preview = editor.preview_mode;
    const double tolerance = hit_tolerance(zoom);
    DocumentTab* tab = editor.current();
    if (!tab) return overlay;
    const doc_format::DocumentState& state =
        editor.transient ? editor.transient->state : tab->history().current_state();

    const StepLayout& layout = editor.transient ? editor.transient->layout : current_layout(*tab);
    const std::optional<ViewSnapshot> snapshot = clone_view_snapshot(layout);
    std::vector<PagePlacement> in_view;
    if (snapshot && shown) {
        for_placements_near(snapshot->placements, *shown, [&](const PagePlacement& p) {
            if (p.x <= shown->x1 && p.x + p.width >= shown->x0 && p.y <= shown->y1 &&
                p.y + p.height >= shown->y0)
                in_view.push_back(p);
        });
    } else if (snapshot) {
        in_view = snapshot->placements.to_vector();
    }
    spelling::SharedMarks marks;
    if (!editor.transient && !preview && display.spelling) {
        // Only the pages in view are marked: a book's others would be worked out again at every key.
        std::optional<std::vector<std::uint64_t>> pages;
        if (shown) {
            pages.emplace();
            for (const PagePlacement& p : in_view) pages->push_back(p.page_index);
            std::sort(pages->begin(), pages->end());
        }
        spelling::MarksResult result = spelling::spelling_marks(editor, true, std::move(pages));
        marks = std::move(result.marks);
        overlay.spelling_pending = !result.complete;
    }
    if (!snapshot) return overlay;
    const model::Document& document = *snapshot->document;
    const std::span<const PagePlacement> placements = in_view;
    const PagePlacer placer(placements);
    const bool editing_template = tab->history().edited_template.has_value();
    const std::span<const model::Id> selection = tab->history().selection;
    const bool hover_allowed =
        (editor.tool.kind == ToolKind::Selection || editor.tool.kind == ToolKind::DirectSelection) &&
        !editor.gesture;

    for (const PagePlacement& at : placements) {
        if (!editing_template)
            overlay.page_labels.push_back(
                {{at.x, at.y + at.height}, model::page_label(document, at.page_index)});
        if (preview) continue;
        if (display.guides) add_page_guides(overlay, document, at);
        if (display.baseline_grid) add_baseline_grid(overlay, document, at);
        add_frame_edges(overlay, document, at, display.frame_edges, editing_template);
        if (hover_allowed && editor.last_pointer && near_placement(at, *editor.last_pointer))
            add_hover(overlay, document, at, *editor.last_pointer, tolerance, editing_template, selection);
    }

    const std::span<const layout::compose::ComposedStory> stories = *snapshot->stories;
    const TextState text{selection,
                         tab->caret ? &*tab->caret : nullptr,
                         tab->cell_selection ? &*tab->cell_selection : nullptr,
                         editor.caret_shown,
                         preview,
                         display.threads};
    for (const layout::compose::ComposedStory& story : stories) add_story_ports(overlay, story, text, placer);
    add_selection(overlay, document, placements, selection, editor.tool.kind == ToolKind::DirectSelection,
                  tab->caret.has_value());
    add_caret(overlay, document, stories, text, placer);
    if (display.hidden_chars && !preview) {
        for (const layout::compose::ComposedStory& story : stories)
            add_hidden_characters(overlay, story, placer);
    }
    if (marks) add_spelling_marks(overlay, *marks, text.caret, placer);
    if (text.cell) add_table_cell(overlay, stories, *text.cell, placer, text.caret_visible && !tab->caret);
    add_drag(overlay, editor);
    add_pen(overlay, editor);

    if (display.rulers && !preview) {
        overlay.ruler_units = state.settings->units;
        const auto current = std::ranges::find(snapshot->placements, std::uint64_t{tab->current_page},
                                               &PagePlacement::page_index);
        overlay.ruler_origin =
            current != snapshot->placements.end() ? Point{current->x, current->y} : Point{0, 0};
    }
    return overlay;
}

namespace overlay_parts {

// Kept from the lowest page placed: the pages in view deep in a book are a few among thousands.
PagePlacer::PagePlacer(std::span<const PagePlacement> placements) {
    std::uint64_t highest = 0;
    lowest_ = model::kPageLimit;
    for (const PagePlacement& p : placements) {
        if (p.page_index >= model::kPageLimit) continue;
        lowest_ = std::min(lowest_, p.page_index);
        highest = std::max(highest, p.page_index);
    }
    if (lowest_ == model::kPageLimit) {
        lowest_ = 0;
        return;
    }
    origins_.resize(highest - lowest_ + 1);
    for (const PagePlacement& p : placements) {
        if (p.page_index >= model::kPageLimit) continue;
        std::optional<Point>& origin = origins_[p.page_index - lowest_];
        if (!origin) origin = Point{p.x, p.y};
    }
}

std::optional<Point> PagePlacer::origin(std::uint64_t page) const {
    return page >= lowest_ && page - lowest_ < origins_.size() ? origins_[page - lowest_] : std::nullopt;
}

std::optional<OverlaySegment> PagePlacer::segment(std::uint64_t page, Point a, Point b) const {
    const auto at = origin(page);
    if (!at) return std::nullopt;
    return OverlaySegment{offset(a, *at), offset(b, *at)};
}

std::optional<OverlayQuad> PagePlacer::quad(std::uint64_t page, const OverlayQuad& q) const {
    const auto at = origin(page);
    if (!at) return std::nullopt;
    return offset(q, *at);
}

OverlayQuad item_quad(const model::Item& item) {
    const model::Rect& b = item.bounds;
    return {item.transform.apply(Point{b.x0, b.y0}), item.transform.apply(Point{b.x1, b.y0}),
            item.transform.apply(Point{b.x1, b.y1}), item.transform.apply(Point{b.x0, b.y1})};
}

}  // namespace overlay_parts
}  // namespace quirel_app::editor::canvas_edit
