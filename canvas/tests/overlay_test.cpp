#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "canvas/overlay_painter.hpp"
#include "canvas/rulers.hpp"
#include "gui/elements.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/theme.hpp"

namespace canvas {
namespace {

// Paints one overlay into a window-filling element and keeps the scene's primitives.
struct OverlayScene {
    CanvasOverlay overlay;
    Viewport viewport;
    gui_kit::ThemeMode mode = gui_kit::ThemeMode::Light;
    std::vector<gui::Primitive> painted;

    std::vector<gui::Primitive> paint() {
        gui_kit::testing::KitHarness h(
            [this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
                return gui::AnyElement(std::make_unique<gui::Canvas<int>>(
                    gui::canvas<int>([](gui::Bounds, gui::Window&, gui::App&) { return 0; },
                                     [this](gui::Bounds bounds, int&, gui::Window& window, gui::App& app) {
                                         const std::size_t before = window.scene().primitives.size();
                                         paint_canvas_overlay(overlay, bounds.origin.x, bounds.origin.y,
                                                              viewport, window, app);
                                         const auto& all = window.scene().primitives;
                                         painted.assign(all.begin() + static_cast<std::ptrdiff_t>(before),
                                                        all.end());
                                     })
                        .size_full()));
            },
            {480, 360});
        gui_kit::set_theme_mode(h.app, mode);
        h.app.run_until_idle();
        return painted;
    }
};

template <typename P>
std::vector<P> all(const std::vector<gui::Primitive>& primitives) {
    std::vector<P> out;
    for (const auto& p : primitives) {
        if (const auto* value = std::get_if<P>(&p)) out.push_back(*value);
    }
    return out;
}

Viewport view_at(double pan_x, double pan_y, double zoom = 1, double rotation = 0) {
    Viewport viewport;
    viewport.view_width = 480;
    viewport.view_height = 360;
    viewport.pan_x = pan_x;
    viewport.pan_y = pan_y;
    viewport.zoom = zoom;
    viewport.rotation = rotation;
    return viewport;
}

void expect_point(gui::Point p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-3);
    EXPECT_NEAR(p.y, y, 1e-3);
}

TEST(CanvasOverlay, DashesSplitSidesIntoSixPixelParts) {
    OverlayScene scene;
    scene.viewport = view_at(100, 100);
    scene.overlay.template_frame_edges.push_back({geometry::Point{0, 0}, {6, 0}, {6, 13}, {0, 13}});
    const auto paths = all<gui::PathPrimitive>(scene.paint());
    // 6 px: one part over the whole side; 13 px: three parts, two drawn.
    ASSERT_EQ(paths.size(), 6u);
    expect_point(paths[0].points[0], 100, 100);
    expect_point(paths[0].points[1], 106, 100);
    expect_point(paths[1].points[0], 106, 100);
    expect_point(paths[1].points[1], 106, 100 + 13.0 / 3);
    expect_point(paths[2].points[0], 106, 100 + 26.0 / 3);
    expect_point(paths[2].points[1], 106, 113);
    for (const auto& path : paths) {
        EXPECT_FALSE(path.closed);
        EXPECT_EQ(path.stroke_width, 1.0f);
        EXPECT_NEAR(path.color.a, 0.22f, 1e-6);
    }
}

TEST(CanvasOverlay, HiddenCharacterSymbolsScaleWithTheMarkWithinLimits) {
    OverlayScene scene;
    scene.viewport = view_at(0, 0);
    scene.overlay.hidden_characters = {{{{50, 40}, {50, 50}}, HiddenCharacterKind::EndOfParagraph},
                                       {{{100, 100}, {100, 300}}, HiddenCharacterKind::Tab},
                                       {{{10, 10}, {10, 13}}, HiddenCharacterKind::Space}};
    const auto runs = all<gui::TextRun>(scene.paint());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[0].size, 6.2f, 1e-5);
    EXPECT_EQ(runs[1].size, 96.0f);
    EXPECT_EQ(runs[0].color, overlay_accent(false));
}

TEST(CanvasOverlay, ATurnedItemHasATurnedOutlineAndUprightHandles) {
    OverlayScene scene;
    scene.viewport = view_at(200, 100);
    const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
    auto turned = [&](double x, double y) { return geometry::Point{c * x - s * y, s * x + c * y}; };
    const OverlayQuad quad{turned(0, 0), turned(100, 0), turned(100, 50), turned(0, 50)};
    scene.overlay.selection_outlines.push_back({quad, std::nullopt});
    scene.overlay.single_selection = quad;
    const auto primitives = scene.paint();
    const auto paths = all<gui::PathPrimitive>(primitives);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(paths[0].closed);
    EXPECT_EQ(paths[0].stroke_width, 1.5f);
    for (std::size_t i = 0; i < 4; ++i) expect_point(paths[0].points[i], quad[i].x + 200, quad[i].y + 100);
    const auto handles = all<gui::Quad>(primitives);
    ASSERT_EQ(handles.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        const geometry::Point a = quad[i / 2], b = quad[(i / 2 + 1) % 4];
        const geometry::Point at = i % 2 == 0 ? a : geometry::Point{(a.x + b.x) / 2, (a.y + b.y) / 2};
        EXPECT_EQ(handles[i].bounds.size, (gui::Size{8, 8}));
        expect_point(handles[i].bounds.center(), at.x + 200, at.y + 100);
        EXPECT_EQ(handles[i].border_widths.left, 1);
        EXPECT_EQ(handles[i].radii.top_left, 1);
        EXPECT_EQ(handles[i].border_color, overlay_accent(false));
    }
}

TEST(CanvasOverlay, TheDarkAppearanceChangesOnlyTheAccent) {
    OverlayScene scene;
    scene.viewport = view_at(10, 10);
    scene.mode = gui_kit::ThemeMode::Dark;
    const OverlayQuad quad{geometry::Point{0, 0}, {50, 0}, {50, 50}, {0, 50}};
    scene.overlay.hover = quad;
    scene.overlay.bleed.push_back(quad);
    scene.overlay.selection_outlines = {{quad, std::nullopt}, {quad, gui::rgb(0x4f7cff)}};
    const auto paths = all<gui::PathPrimitive>(scene.paint());
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0].color, gui::rgb(0xEF4444).with_alpha(0.7f));  // bleed
    EXPECT_EQ(paths[1].color, gui::rgb(0x4B8DFF).with_alpha(0.6f));  // hover
    EXPECT_EQ(paths[2].color, gui::rgb(0x4B8DFF));                   // no readable layer colour
    EXPECT_EQ(paths[3].color, gui::rgb(0x4f7cff));
}

TEST(CanvasOverlay, AMarqueeIsTheSameRectangleDraggedEitherWay) {
    std::vector<gui::Bounds> drawn;
    for (const OverlaySegment marquee :
         {OverlaySegment{{10, 20}, {110, 70}}, OverlaySegment{{110, 70}, {10, 20}}}) {
        OverlayScene scene;
        scene.viewport = view_at(5, 5);
        scene.overlay.marquee = marquee;
        const auto quads = all<gui::Quad>(scene.paint());
        ASSERT_EQ(quads.size(), 1u);
        drawn.push_back(quads[0].bounds);
        EXPECT_EQ(quads[0].border_color, overlay_accent(false));
    }
    EXPECT_EQ(drawn[0], (gui::Bounds{{15, 25}, {100, 50}}));
    EXPECT_EQ(drawn[1], drawn[0]);
}

TEST(CanvasOverlay, ElementsWhollyOutsideTheCanvasAreSkipped) {
    OverlayScene scene;
    scene.viewport = view_at(0, 0);
    scene.overlay.frame_edges.push_back(
        {geometry::Point{-500, -500}, {-400, -500}, {-400, -400}, {-500, -400}});
    scene.overlay.spelling_marks.push_back({{1000, 10}, {1100, 10}});
    scene.overlay.page_labels.push_back({{900, 900}, "12"});
    scene.overlay.spelling_marks.push_back({{10, 10}, {30, 10}});
    const auto primitives = scene.paint();
    const auto paths = all<gui::PathPrimitive>(primitives);
    ASSERT_EQ(paths.size(), 1u);
    // A zig every 2 px, 1.2 px either side of the line.
    ASSERT_EQ(paths[0].points.size(), 11u);
    expect_point(paths[0].points[0], 10, 11.2);
    expect_point(paths[0].points[1], 12, 8.8);
    EXPECT_TRUE(all<gui::TextRun>(primitives).empty());
}

struct TicksCase {
    doc_format::Units units;
    double zoom;
    double label_step, step;
    std::uint16_t decimals;
    std::vector<std::string> first_labels;
};

std::vector<RulerTick> drain(RulerTickState state) {
    std::vector<RulerTick> ticks;
    while (auto tick = ruler_ticks(state)) ticks.push_back(*tick);
    EXPECT_FALSE(ruler_ticks(state));
    return ticks;
}

TEST(Rulers, TickSpacingFollowsTheZoom) {
    const TicksCase cases[] = {
        {doc_format::Units::Millimetres, 1, 50, 5, 0, {"0", "50", "100"}},
        {doc_format::Units::Points, 8, 10, 1, 0, {"0", "10", "20"}},
        {doc_format::Units::Inches, 0.5, 2, 0.2, 0, {"0", "2", "4"}},
        {doc_format::Units::Inches, 4, 0.5, 0.05, 1, {"0.0", "0.5", "1.0"}},
    };
    for (const TicksCase& c : cases) {
        const auto state = ruler_tick_state(points_per_unit(c.units), c.zoom, 0, 1000);
        ASSERT_TRUE(state);
        EXPECT_DOUBLE_EQ(state->label_step, c.label_step);
        EXPECT_NEAR(state->step, c.step, 1e-12);
        EXPECT_EQ(state->decimals, c.decimals);
        std::vector<std::string> labels;
        for (const RulerTick& tick : drain(*state)) {
            if (tick.labelled && labels.size() < 3) labels.push_back(tick.label);
        }
        EXPECT_EQ(labels, c.first_labels);
    }
}

TEST(Rulers, NegativeValuesNeverReadMinusZero) {
    for (const double start : {-1.0, -0.4, -1e-9}) {
        const auto state = ruler_tick_state(72, 4, start, 300);
        ASSERT_TRUE(state);
        std::vector<std::string> labels;
        for (const RulerTick& tick : drain(*state)) {
            if (tick.labelled) labels.push_back(tick.label);
            EXPECT_NE(tick.label, "-0.0");
            EXPECT_NE(tick.label, "-0");
        }
        EXPECT_NE(std::find(labels.begin(), labels.end(), "0.0"), labels.end()) << start;
    }
    const auto left = drain(*ruler_tick_state(2.834645669291339, 1, -60, 400));
    const auto first = std::find_if(left.begin(), left.end(), [](const RulerTick& t) { return t.labelled; });
    ASSERT_NE(first, left.end());
    EXPECT_EQ(first->label, "-50");
}

TEST(Rulers, DegenerateInputsAndTooManyTicksGiveNone) {
    EXPECT_FALSE(ruler_tick_state(1, 0, 0, 100));
    EXPECT_FALSE(ruler_tick_state(1, 1, NAN, 100));
    EXPECT_FALSE(ruler_tick_state(1, 1, 0, 0));
    EXPECT_FALSE(ruler_tick_state(2.834645669291339, 1, 0, 200000));
}

TEST(Rulers, OnlyTheHorizontalRulerCarriesNumbers) {
    OverlayScene scene;
    scene.viewport = view_at(30, 30);
    scene.overlay.ruler_units = doc_format::Units::Millimetres;
    const auto primitives = scene.paint();
    const auto runs = all<gui::TextRun>(primitives);
    ASSERT_FALSE(runs.empty());
    for (const auto& run : runs) EXPECT_LT(run.origin.y, 20);
    const auto quads = all<gui::Quad>(primitives);
    // Background first, border last on each ruler; the vertical one covers the corner.
    EXPECT_EQ(quads.front().bounds, (gui::Bounds{{0, 0}, {480, 20}}));
    EXPECT_EQ(quads.back().bounds, (gui::Bounds{{19, 0}, {1, 360}}));
}

TEST(Rulers, PastTenThousandTicksOnlyBackgroundAndBorder) {
    OverlayScene scene;
    scene.viewport = view_at(0, 0, 0.01);
    scene.viewport.view_width = 2000000;
    scene.overlay.ruler_units = doc_format::Units::Points;
    const auto primitives = scene.paint();
    const auto quads = all<gui::Quad>(primitives);
    ASSERT_GE(quads.size(), 3u);
    EXPECT_EQ(quads[0].bounds.size.height, 20);
    EXPECT_EQ(quads[1].bounds, (gui::Bounds{{0, 19}, {2000000, 1}}));
    EXPECT_EQ(quads[2].bounds, (gui::Bounds{{0, 0}, {20, 360}}));
    EXPECT_TRUE(all<gui::TextRun>(primitives).empty());
}

}  // namespace
}  // namespace canvas
