#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "canvas/overlay_painter.hpp"
#include "canvas/tests/template_page.hpp"
#include "canvas/view/tile_canvas.hpp"
#include "gui/elements.hpp"
#include "gui/window.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/theme.hpp"

namespace canvas {
namespace {

using gui_kit::testing::FunctionView;
using gui_kit::testing::KitHarness;

void compare_with_reference(gui::Window& window, const char* name) {
    const std::filesystem::path reference =
        std::filesystem::path(FOLVANE_SOURCE_DIR) / "canvas/tests/data" / name;
    if (std::getenv("FOLVANE_UPDATE_REFERENCES")) {
        ASSERT_TRUE(gui::headless::save_png(window, reference));
    }
    auto difference = gui::headless::compare_with_png(window, reference, 8);
    ASSERT_TRUE(difference.has_value()) << difference.error();
    EXPECT_LT(difference->differing_fraction, 0.002)
        << "max channel difference " << difference->max_channel_difference;
}

gui::AnyElement canvas_element(std::function<void(gui::Bounds, gui::Window&, gui::App&)> prepaint,
                               std::function<void(gui::Bounds, gui::Window&, gui::App&)> paint) {
    return std::make_unique<gui::Canvas<int>>(
        gui::canvas<int>(
            [prepaint](gui::Bounds b, gui::Window& w, gui::App& app) {
                if (prepaint) prepaint(b, w, app);
                return 0;
            },
            [paint](gui::Bounds b, int&, gui::Window& w, gui::App& app) { paint(b, w, app); })
            .size_full());
}

// Every kind of overlay element, placed on a 200 × 280 pt page at (40, 40).
CanvasOverlay every_kind() {
    CanvasOverlay o;
    auto box = [](double x0, double y0, double x1, double y1) {
        return OverlayQuad{geometry::Point{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    };
    o.bleed.push_back(box(31, 31, 249, 329));
    o.margins.push_back(box(58, 58, 222, 302));
    o.columns = {{{136, 58}, {136, 302}}, {{144, 58}, {144, 302}}};
    for (double y = 70; y < 300; y += 24) o.baseline_grid.push_back({{58, y}, {222, y}});
    o.guides = {{{40, 180}, {240, 180}}};
    o.template_frame_edges.push_back(box(58, 40, 222, 52));
    o.frame_edges.push_back(box(60, 60, 134, 170));
    o.empty_picture_frames.push_back(box(146, 60, 220, 120));
    o.frame_edges.push_back(box(146, 60, 220, 120));
    o.text_selection = {box(62, 64, 130, 76), box(62, 88, 100, 100)};
    o.table_cell = box(60, 260, 100, 290);
    o.hover = box(146, 130, 220, 170);
    o.threads = {{{134, 170}, {146, 196}}};
    const double c = 0.8660254037844387, s = 0.5;
    auto turned = [&](double x, double y) {
        return geometry::Point{170 + c * x - s * y, 210 + s * x + c * y};
    };
    const OverlayQuad item{turned(0, 0), turned(40, 0), turned(40, 24), turned(0, 24)};
    o.selection_outlines = {{item, std::nullopt}, {box(146, 196, 200, 240), gui::rgb(0x22AA44)}};
    o.single_selection = item;
    o.story_ends = {{134, 170}};
    o.overset_markers = {{220, 120}};
    o.path_points = {{150, 250}, {170, 280}};
    o.spelling_marks = {{{62, 130}, {110, 130}}};
    o.caret = {{{112, 118}, {112, 132}}};
    o.marquee = {{{190, 250}, {160, 236}}};
    o.create_kind = CreateKind::Rectangle;
    o.create_rect = {{104, 260}, {134, 290}};
    o.pen_path = {{60, 310}, {90, 300}, {120, 315}};
    o.pen_anchors = {{60, 310}, {120, 315}};
    o.pen_handles = {{{80, 295}, {100, 305}}};
    o.gradient_drag = {{{150, 300}, {215, 300}}};
    o.guide_drag = GuideDrag{true, 230};
    o.hidden_characters = {{{{62, 140}, {62, 152}}, HiddenCharacterKind::Space},
                           {{{80, 140}, {80, 152}}, HiddenCharacterKind::Tab},
                           {{{100, 140}, {100, 152}}, HiddenCharacterKind::ForcedLineBreak},
                           {{{118, 140}, {118, 152}}, HiddenCharacterKind::EndOfParagraph}};
    o.page_labels = {{{40, 320}, "1"}};
    o.ruler_units = doc_format::Units::Millimetres;
    o.ruler_origin = {40, 40};
    return o;
}

void overlay_sheet(gui_kit::ThemeMode mode, const char* name) {
    auto tile = std::make_shared<gui::Image>();
    tile->width = tile->height = 512;
    tile->pixels.assign(512 * 512, 0xffe8e8eau);
    const CanvasOverlay overlay = every_kind();
    Viewport viewport;
    viewport.view_width = 400;
    viewport.view_height = 420;
    viewport.zoom = 1.2;
    KitHarness h(
        [&](gui::Window&, gui::Context<FunctionView>&) {
            return canvas_element(nullptr, [&](gui::Bounds b, gui::Window& w, gui::App& app) {
                w.paint_primitive(gui::ImagePrimitive{{b.origin, {512, 512}}, tile, {}});
                paint_canvas_overlay(overlay, b.origin.x, b.origin.y, viewport, w, app);
            });
        },
        {400, 420});
    gui_kit::set_theme_mode(h.app, mode);
    h.app.run_until_idle();
    compare_with_reference(h.window(), name);
}

TEST(CanvasScreenshot, OverlayLight) {
    overlay_sheet(gui_kit::ThemeMode::Light, "overlay_light.png");
}

TEST(CanvasScreenshot, OverlayDark) {
    overlay_sheet(gui_kit::ThemeMode::Dark, "overlay_dark.png");
}

// The canvas with the real render pool: the empty snapshot, then a template page.
TEST(CanvasScreenshot, ATemplatePageAppearsWithoutABlankFrame) {
    auto empty = std::make_shared<layout::scene::TileSource>();
    struct Seen {
        std::uint64_t generation;
        std::size_t tiles;
        bool complete;
    };
    std::vector<Seen> seen;
    std::shared_ptr<view::TileFrame> last;  // what the element paints
    gui::Entity<view::TileCanvas> canvas;
    KitHarness h(
        [&](gui::Window&, gui::Context<FunctionView>&) {
            return canvas_element(
                [&](gui::Bounds b, gui::Window& w, gui::App& app) {
                    if (!canvas) return;
                    canvas.update(app, [&](view::TileCanvas& c, auto&) {
                        c.bounds_cell->bounds = b;
                        auto frame = std::make_shared<view::TileFrame>(view::tile_canvas_frame(c, w, app));
                        seen.push_back({c.generation, frame->tiles.size(), frame->complete});
                        last = std::move(frame);
                    });
                },
                [&](gui::Bounds b, gui::Window& w, gui::App&) {
                    if (!last) return;
                    w.push_content_mask(b, {});
                    for (const auto& t : last->tiles) {
                        w.paint_primitive(gui::ImagePrimitive{
                            {{b.origin.x + static_cast<float>(t.x0), b.origin.y + static_cast<float>(t.y0)},
                             {static_cast<float>(t.x1 - t.x0), static_cast<float>(t.y1 - t.y0)}},
                            t.image,
                            {}});
                    }
                    w.pop_content_mask();
                });
        },
        {480, 360});
    canvas = view::new_tile_canvas(h.app, h.window_id, std::make_shared<pool::SourceTileRenderer>(empty),
                                   pool::render_pool());
    ASSERT_NE(pool::render_pool(), nullptr);
    auto wait_until_complete = [&](std::uint64_t generation) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            h.redraw();
            if (!seen.empty() && seen.back().generation == generation && seen.back().complete) return true;
            h.app.wait_for_work(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
        }
        return false;
    };
    ASSERT_TRUE(wait_until_complete(1));
    const auto source = testing::template_page_source();
    const auto& page = source->pages.front().placement;
    canvas.update(h.app, [&](view::TileCanvas& c, auto& cx) {
        view::install_snapshot(c, cx, {-40, -40}, {page.width + 40, page.height + 40},
                               std::make_shared<pool::SourceTileRenderer>(source), 2);
        view::canvas_fit_now(c, cx, 480, 360, 1, {0, 0, page.width, page.height});
    });
    const std::size_t before = seen.size();
    ASSERT_TRUE(wait_until_complete(2));
    for (std::size_t i = before; i < seen.size(); ++i) EXPECT_GT(seen[i].tiles, 0u) << "frame " << i;
    compare_with_reference(h.window(), "template_page.png");
}

}  // namespace
}  // namespace canvas
