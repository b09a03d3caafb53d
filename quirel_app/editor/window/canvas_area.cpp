#include "quirel_app/editor/window/canvas_area.hpp"

#include <algorithm>
#include <utility>

#include "canvas/view/tile_canvas.hpp"
#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/text.hpp"
#include "gui_kit/menu.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/canvas/overlay/canvas_menu.hpp"
#include "quirel_app/editor/canvas/overlay/overlay_element.hpp"
#include "quirel_app/editor/handlers/action_listeners.hpp"
#include "quirel_app/editor/handlers/canvas_input.hpp"
#include "quirel_app/editor/listeners/canvas_listeners.hpp"
#include "quirel_app/editor/text/caret_view.hpp"
#include "quirel_app/editor/text/cell_typing.hpp"
#include "quirel_app/editor/window/canvas_cursor.hpp"
#include "quirel_app/editor/window/layout.hpp"
#include "shell/active_guide.hpp"
#include "ui/appearance.hpp"
#include "ui/components/bounds_registry.hpp"
#include "ui/components/checklist.hpp"

namespace quirel_app::editor::window {

namespace {

using canvas_edit::OverlayElement;
using canvas_edit::PagePaper;

struct TileLayer {
    std::shared_ptr<const canvas::view::TileFrame> frame;
    PagePaper paper;
    bool fitted = false;
};

// Keeps the canvas's bounds and collects the tiles of this frame; a move of the bounds draws again so
// that the view follows at once.
std::optional<TileLayer> prepare_tiles(const gui::WeakEntity<Editor>& handle, gui::Bounds bounds,
                                       gui::Window& window, gui::App& app) {
    auto editor = handle.upgrade();
    if (!editor) return std::nullopt;
    return editor->update(app, [&](Editor& e, EditorContext& cx) -> std::optional<TileLayer> {
        if (!e.canvas) return std::nullopt;
        const std::size_t page = e.current() ? e.current()->current_page : 0;
        // The view moved to the caret may show another page; the bars learn it for the next frame.
        if (text::reveal_caret(e, app) && e.current() && e.current()->current_page != page) cx.notify();
        TileLayer layer;
        e.canvas.update(app, [&](canvas::view::TileCanvas& c, gui::Context<canvas::view::TileCanvas>&) {
            if (track_canvas_bounds(*c.bounds_cell, bounds)) window.refresh();
            layer.frame =
                std::make_shared<canvas::view::TileFrame>(canvas::view::tile_canvas_frame(c, window, app));
        });
        layer.paper = canvas_edit::page_paper(e, app, bounds);
        layer.fitted = e.current() && e.current()->view_fitted;
        return layer;
    });
}

void paint_tiles(gui::Bounds bounds, const TileLayer& layer, gui::Window& window) {
    if (layer.fitted) canvas_edit::paint_page_paper(layer.paper, bounds, window);
    window.push_content_mask(bounds, {});
    for (const auto& t : layer.frame->tiles)
        window.paint_primitive(gui::ImagePrimitive{
            {{bounds.origin.x + static_cast<float>(t.x0), bounds.origin.y + static_cast<float>(t.y0)},
             {static_cast<float>(t.x1 - t.x0), static_cast<float>(t.y1 - t.y0)}},
            t.image,
            {}});
    window.pop_content_mask();
}

gui::AnyElement tile_layer(gui::WeakEntity<Editor> handle) {
    return std::make_unique<gui::Canvas<std::optional<TileLayer>>>(
        gui::canvas<std::optional<TileLayer>>(
            [handle](gui::Bounds b, gui::Window& w, gui::App& app) {
                return prepare_tiles(handle, b, w, app);
            },
            [](gui::Bounds b, std::optional<TileLayer>& layer, gui::Window& w, gui::App&) {
                if (layer) paint_tiles(b, *layer, w);
            })
            .absolute());
}

gui::AnyElement overlay_layer(gui::WeakEntity<Editor> handle) {
    auto prepaint = [handle](gui::Bounds, gui::Window&, gui::App& app) -> std::optional<OverlayElement> {
        auto editor = handle.upgrade();
        if (!editor) return std::nullopt;
        return editor->update(app, [&](Editor& e, EditorContext&) {
            return canvas_edit::overlay_element(e, handle, app, canvas_edit::canvas_pointer_handlers());
        });
    };
    auto paint = [handle](gui::Bounds b, std::optional<OverlayElement>& element, gui::Window& w,
                          gui::App& app) {
        auto editor = handle.upgrade();
        if (!element || !editor) return;
        const auto& canvas = editor->read(app).canvas;
        if (!canvas) return;
        const canvas::Viewport viewport = canvas.read(app).viewport;
        w.push_content_mask(b, {});
        canvas_edit::paint_overlay_element(*element, b, viewport, w, app);
        w.pop_content_mask();
    };
    return std::make_unique<gui::Canvas<std::optional<OverlayElement>>>(
        gui::canvas<std::optional<OverlayElement>>(std::move(prepaint), std::move(paint)).absolute());
}

// The right-button area: the kit's trigger takes the size of its child, so it is given the size the
// canvas had when last laid out.
gui::AnyElement context_menu_layer(const Editor& editor, gui::WeakEntity<Editor> handle, gui::App& app) {
    gui::Size size{0, 0};
    if (editor.canvas)
        if (const auto& bounds = editor.canvas.read(app).bounds_cell->bounds) size = bounds->size;
    return gui::div()
        .absolute()
        .left(gui::px(0))
        .top(gui::px(0))
        .child(gui_kit::context_menu(
            "context-menu-canvas",
            [size](bool, gui::Window&, gui::App&) {
                return gui::div().w(gui::px(size.width)).h(gui::px(size.height)).into_element();
            },
            [handle](gui::Window& w, gui::App& a) { return canvas_edit::canvas_context_menu(handle, w, a); }))
        .into_element();
}

std::optional<gui::AnyElement> guide_checklist(gui::App& app) {
    if (!app.has_global<shell::ActiveGuide>()) return std::nullopt;
    const auto& guide = app.global<shell::ActiveGuide>().guide;
    if (!guide) return std::nullopt;
    ui::components::checklist::Checklist list{.items = {}, .id = "guide", .title = guide->title.str()};
    for (const auto& [id, label] : guide->tasks)
        list.items.push_back({label.str(), guide->done.contains(id)});
    list.on_close = std::make_shared<const ui::components::checklist::OnClose>(
        [](gui::Window&, gui::App& a) { shell::clear_pending_global(a); });
    return gui::div()
        .absolute()
        .top(gui::px(16))
        .left(gui::px(16))
        .child(std::move(list).into_element())
        .into_element();
}

listeners::CanvasHandlers canvas_handlers() {
    return {handlers::on_canvas_press,   handlers::on_canvas_middle_press, handlers::on_canvas_key,
            listeners::on_canvas_key_up, handlers::on_canvas_scroll,       handlers::on_canvas_pinch};
}

}  // namespace

bool track_canvas_bounds(canvas::view::CanvasBounds& cell, gui::Bounds bounds) {
    const bool moved = !cell.bounds || cell.bounds->origin.x != bounds.origin.x ||
                       cell.bounds->origin.y != bounds.origin.y ||
                       cell.bounds->size.width != bounds.size.width ||
                       cell.bounds->size.height != bounds.size.height;
    cell.bounds = bounds;
    return moved;
}

void fit_once(Editor& editor, gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab || tab->view_fitted || !editor.canvas) return;
    const std::optional<gui::Bounds> bounds = editor.canvas.read(cx.app()).bounds_cell->bounds;
    if (!bounds) return;
    tab->view_fitted = true;
    if (tab->saved_view) return;
    const StepLayout& layout = current_layout(*tab);
    const auto placement = std::find_if(layout.placements.begin(), layout.placements.end(),
                                        [&](const auto& p) { return p.page_index == tab->current_page; });
    if (placement == layout.placements.end()) return;
    const geometry::Rect page{std::min(placement->x, placement->x + placement->width),
                              std::min(placement->y, placement->y + placement->height),
                              std::max(placement->x, placement->x + placement->width),
                              std::max(placement->y, placement->y + placement->height)};
    const double width = std::max<double>(bounds->size.width, 1);
    const double height = std::max<double>(bounds->size.height, 1);
    const double scale = window.scale_factor();
    editor.canvas.update(cx.app(),
                         [&](canvas::view::TileCanvas& c, gui::Context<canvas::view::TileCanvas>& ccx) {
                             canvas::view::canvas_fit_now(c, ccx, width, height, scale, page);
                         });
    cx.notify();
}

gui::AnyElement canvas_area(Editor& editor, gui::Window&, EditorContext& cx) {
    gui::App& app = cx.app();
    const gui::WeakEntity<Editor> handle = listener_handle(cx);
    const DocumentTab* tab = editor.current();
    // Working in a table takes the keys as the text caret does, so letters never choose tools.
    const bool caret = tab && (tab->caret.has_value() || text::working_in_table(*tab));
    auto canvas = fill_rest(gui::div().id("canvas").relative())
                      .min_h(gui::px(0))
                      .overflow_hidden()
                      .bg(ui::canvas_surround_color(gui_kit::theme(app).is_dark()))
                      .cursor(canvas_cursor(cursor_state(editor)))
                      .key_context(caret ? "QuirelText" : "QuirelCanvas")
                      .track_focus(editor.canvas_focus)
                      .child(tile_layer(handle))
                      .child(overlay_layer(handle))
                      .child(ui::components::bounds_publisher("canvas"))
                      .child(context_menu_layer(editor, handle, app));
    if (auto guide = guide_checklist(app)) std::move(canvas).child(std::move(*guide));
    return listeners::canvas_host_listeners(std::move(canvas), handle, canvas_handlers()).into_element();
}

}  // namespace quirel_app::editor::window
