#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "canvas/pool/render_pool.hpp"
#include "canvas/view/tile_canvas.hpp"
#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui_kit/menu.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/canvas/overlay/overlay_element.hpp"
#include "quirel_app/editor/canvas/overlay/tests/overlay_fixture.hpp"
#include "quirel_app/editor/canvas/refresh.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "shell/tests/temp_folder.hpp"

namespace quirel_app::editor::canvas_edit::testing {

// A window hosting the canvas as the workspace does: the tiles of the editor's canvas, the page paper
// under them and the overlay element above, in a canvas element at (20, 20) of `canvas_size`.
struct CanvasHost : ::testing::Test {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    std::shared_ptr<editor::testing::ServiceLog> log = std::make_shared<editor::testing::ServiceLog>();
    gui::Size canvas_size{560, 680};
    CanvasPointerHandlers handlers;
    std::shared_ptr<::canvas::view::TileFrame> frame;
    std::function<std::vector<gui_kit::MenuItem>(gui::Window&, gui::App&)> menu;  // the canvas's context menu
    std::shared_ptr<ListChecker> checker = std::make_shared<ListChecker>();
    gui::Entity<Editor> editor;  // before the harness, whose first frame asks for it
    gui_kit::testing::KitHarness h{
        [this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) { return host(); }, {600, 720}};

    explicit CanvasHost(::canvas::pool::TilePool* pool = nullptr) {
        auto services = editor::testing::recording_services(log);
        fill_canvas_services(*services);
        editor = new_editor(h.app, h.window_id, {{}, {}, services, pool});
    }

    template <typename F>
    decltype(auto) run(F&& f) {
        return editor.update(h.app, [&](Editor& e, EditorContext& cx) { return f(e, h.window(), cx); });
    }
    DocumentTab& tab() {
        return editor.update(h.app, [](Editor& e, EditorContext&) -> DocumentTab& { return *e.current(); });
    }
    // Opens the state and fits its first spread into the canvas, as the workspace does the first time.
    void open(doc_format::DocumentState state) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, std::move(state), std::nullopt, no_sample, w, cx);
            spelling::spelling_service(e).checker = checker;
            e.check_spelling = true;
        });
        h.redraw();
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            refresh_canvas(e, w, cx);
            const StepLayout& layout = current_layout(*e.current());
            geometry::Rect spread{0, 0, 0, 0};
            for (const auto& p : layout.placements)
                if (p.page_index <= 2)
                    spread = {std::min(spread.x0, p.x), std::min(spread.y0, p.y),
                              std::max(spread.x1, p.x + p.width), std::max(spread.y1, p.y + p.height)};
            e.canvas.update(cx.app(), [&](::canvas::view::TileCanvas& c, auto& ccx) {
                ::canvas::view::canvas_fit_now(c, ccx, canvas_size.width, canvas_size.height, 1, spread);
            });
            e.current()->view_fitted = true;
        });
        h.redraw();
    }
    gui::Point window_point(geometry::Point document) {
        const auto& viewport = editor.read(h.app).canvas.read(h.app).viewport;
        const geometry::Point v = ::canvas::doc_to_screen(viewport, document.x, document.y);
        return {20 + static_cast<float>(v.x), 20 + static_cast<float>(v.y)};
    }

  private:
    gui::AnyElement canvas_element() {
        auto prepaint = [this](gui::Bounds b, gui::Window& w,
                               gui::App& app) -> std::optional<OverlayElement> {
            if (!editor) return std::nullopt;
            const auto handle = editor.downgrade();
            return editor.update(app, [&](Editor& e, EditorContext&) -> std::optional<OverlayElement> {
                if (!e.current()) return std::nullopt;
                e.canvas.update(app, [&](::canvas::view::TileCanvas& c, auto&) {
                    c.bounds_cell->bounds = b;
                    frame = std::make_shared<::canvas::view::TileFrame>(
                        ::canvas::view::tile_canvas_frame(c, w, app));
                });
                return overlay_element(e, handle, app, handlers);
            });
        };
        auto paint = [this](gui::Bounds b, std::optional<OverlayElement>& element, gui::Window& w,
                            gui::App& app) {
            if (!element) return;
            const PagePaper paper =
                editor.update(app, [&](Editor& e, EditorContext&) { return page_paper(e, app, b); });
            if (element->show_overlay) paint_page_paper(paper, b, w);
            w.push_content_mask(b, {});
            if (frame) {
                for (const auto& t : frame->tiles)
                    w.paint_primitive(gui::ImagePrimitive{
                        {{b.origin.x + static_cast<float>(t.x0), b.origin.y + static_cast<float>(t.y0)},
                         {static_cast<float>(t.x1 - t.x0), static_cast<float>(t.y1 - t.y0)}},
                        t.image,
                        {}});
            }
            const auto viewport = editor.read(app).canvas.read(app).viewport;
            paint_overlay_element(*element, b, viewport, w, app);
            w.pop_content_mask();
        };
        return std::make_unique<gui::Canvas<std::optional<OverlayElement>>>(
            gui::canvas<std::optional<OverlayElement>>(prepaint, paint).size_full());
    }
    gui::AnyElement host() {
        gui::AnyElement area = canvas_element();
        if (menu) {
            area = gui_kit::context_menu(
                "canvas-menu",
                [this](bool, gui::Window&, gui::App&) {
                    // The kit's trigger takes its child's size.
                    return gui::div()
                        .w(gui::px(canvas_size.width))
                        .h(gui::px(canvas_size.height))
                        .child(canvas_element())
                        .into_element();
                },
                menu);
        }
        gui::FocusHandle focus = editor ? editor.read(h.app).canvas_focus : gui::FocusHandle{};
        return gui::div()
            .id("host")
            .size_full()
            .child(gui::div()
                       .id("canvas")
                       .absolute()
                       .left(gui::px(20))
                       .top(gui::px(20))
                       .w(gui::px(canvas_size.width))
                       .h(gui::px(canvas_size.height))
                       .track_focus(std::move(focus))
                       .child(std::move(area)))
            .into_element();
    }
};

}  // namespace quirel_app::editor::canvas_edit::testing
