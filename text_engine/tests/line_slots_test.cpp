#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "text_engine/frame_regions.hpp"
#include "text_engine/line_slots.hpp"

namespace text_engine {
namespace {

Polygon rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}};
}

TextRegion region(float x0, float x1, float top, float bottom) {
    TextRegion r;
    r.x0 = x0;
    r.x1 = x1;
    r.top = top;
    r.bottom = bottom;
    return r;
}

struct Slots {
    explicit Slots(std::vector<TextRegion> rs) : regions(std::move(rs)) {
        slots.regions = &regions;
        slots.defaults = {8.0f, 2.0f, 12.0f};
    }
    std::vector<TextRegion> regions;
    LineSlots slots;
};

TEST(LineSlots, LinesStepDownAndOnToTheNextRegion) {
    Slots s({region(0, 100, 0, 40), region(200, 300, 0, 40)});
    s.slots.metrics = {{8, 2, 12}, {8, 2, 20}};
    LineSlot first = line_slot(s.slots, 0);
    EXPECT_TRUE(first.found);
    EXPECT_FLOAT_EQ(first.baseline, 8.0f);
    EXPECT_FLOAT_EQ(first.x0, 0.0f);
    EXPECT_FLOAT_EQ(first.x1, 100.0f);
    EXPECT_FLOAT_EQ(line_slot(s.slots, 1).baseline, 28.0f);
    LineSlot third = line_slot(s.slots, 2);  // 40 + 2 is below the bottom: next region
    EXPECT_EQ(third.region, 1u);
    EXPECT_FLOAT_EQ(third.baseline, 8.0f);
    EXPECT_FLOAT_EQ(third.x0, 200.0f);
    EXPECT_FLOAT_EQ(line_slot(s.slots, 4).baseline, 32.0f);
    EXPECT_FALSE(line_slot(s.slots, 5).found);
    EXPECT_FALSE(line_slot(s.slots, 9).found);

    // A cursor with a position adds the line height and the space before; a forced line starts the
    // next region.
    Slots after({region(0, 100, 0, 400), region(200, 300, 0, 400)});
    after.slots.start = {1, 50.0f, 0, 0.0f};
    after.slots.space_before = 6.0f;
    after.slots.forced_break = true;
    after.slots.forced_line = 1;
    EXPECT_FLOAT_EQ(line_slot(after.slots, 0).baseline, 68.0f);
    EXPECT_EQ(line_slot(after.slots, 1).region, 1u);
    EXPECT_FLOAT_EQ(line_slot(after.slots, 1).baseline, 8.0f);
}

TEST(LineSlots, WrapsNarrowTheLinesBesideThem) {
    // A wrap over the left 40 of the column for three lines (bands 0..10, 12..22, 24..34).
    TextRegion left = region(0, 100, 0, 1000);
    left.wrap_polygons.push_back(rectangle(-5, 0, 40, 33));
    Slots s({left});
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(line_slot(s.slots, i).x0, 40.0f) << i;
    EXPECT_FLOAT_EQ(line_slot(s.slots, 3).x0, 0.0f);

    // A wrap in the middle: 30 free on the left, 50 on the right; the wider part is taken.
    TextRegion middle = region(0, 100, 0, 1000);
    middle.wrap_polygons.push_back(rectangle(30, -10, 50, 2000));
    Slots m({middle});
    EXPECT_FLOAT_EQ(line_slot(m.slots, 0).x0, 50.0f);
    EXPECT_FLOAT_EQ(line_slot(m.slots, 0).x1, 100.0f);

    // Nothing wide enough anywhere: no slot.
    Slots narrow({middle});
    narrow.slots.min_width = 60.0f;
    EXPECT_FALSE(line_slot(narrow.slots, 0).found);
}

TEST(LineSlots, BaselineGridAndEndlessRegions) {
    TextRegion gridded = region(0, 100, 0, 1000);
    gridded.baseline_grid = BaselineGrid{10.0f, 12.0f};
    Slots s({gridded});
    s.slots.align_to_grid = true;
    s.slots.start = {1, 11.0f, 0, 0.0f};  // 11 + 12 = 23 snaps to 34
    EXPECT_FLOAT_EQ(line_slot(s.slots, 0).baseline, 34.0f);
    Slots exact({gridded});
    exact.slots.align_to_grid = true;
    exact.slots.start = {1, 10.0005f, 0, 0.0f};  // 22.0005 stays on 22
    EXPECT_FLOAT_EQ(line_slot(exact.slots, 0).baseline, 22.0f);

    // An auto-height region whose lines never fit stops a million points down.
    TextRegion endless = region(0, 100, 0, INFINITY);
    Slots e({endless});
    e.slots.min_width = 500.0f;
    e.slots.defaults = {8.0f, 2.0f, 40000.0f};
    EXPECT_FALSE(line_slot(e.slots, 0).found);
}

TEST(LineSlots, ShapedFramesAndHoles) {
    // A circle of radius 50 around (50, 50): the first line's interval is the chord inside it at the
    // band's top, middle and bottom.
    geometry::Path circle;
    const double k = 0.5522847498 * 50.0;
    circle.push_back(geometry::MoveTo{{100, 50}});
    circle.push_back(geometry::CurveTo{{100, 50 + k}, {50 + k, 100}, {50, 100}});
    circle.push_back(geometry::CurveTo{{50 - k, 100}, {0, 50 + k}, {0, 50}});
    circle.push_back(geometry::CurveTo{{0, 50 - k}, {50 - k, 0}, {50, 0}});
    circle.push_back(geometry::CurveTo{{50 + k, 0}, {100, 50 - k}, {100, 50}});
    circle.push_back(geometry::ClosePath{});
    Frame frame;
    frame.shape = circle;
    auto regions = frame_column_regions({frame});
    ASSERT_EQ(regions.size(), 1u);
    Slots s(regions);
    s.slots.min_width = 20.0f;
    LineSlot first = line_slot(s.slots, 0);
    ASSERT_TRUE(first.found);
    EXPECT_GT(first.baseline, 8.0f);  // the top of the circle is too narrow for 20
    EXPECT_NEAR(first.x1 - first.x0,
                2.0 * std::sqrt(2500.0 - std::pow(50.0 - (first.baseline - 8.0 + 0.01), 2)), 0.3);

    // A frame with a hole: the hole's subpath runs the other way, so lines avoid it.
    geometry::Path holed{geometry::MoveTo{{0, 0}},   geometry::LineTo{{100, 0}}, geometry::LineTo{{100, 100}},
                         geometry::LineTo{{0, 100}}, geometry::ClosePath{},      geometry::MoveTo{{20, 20}},
                         geometry::LineTo{{20, 80}}, geometry::LineTo{{70, 80}}, geometry::LineTo{{70, 20}},
                         geometry::ClosePath{}};
    auto spans = scanline_spans(flatten_to_segments(holed), 50.0);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_DOUBLE_EQ(spans[0].first, 0.0);
    EXPECT_DOUBLE_EQ(spans[0].second, 20.0);
    EXPECT_DOUBLE_EQ(spans[1].first, 70.0);
    Frame hole_frame;
    hole_frame.shape = holed;
    Slots h(frame_column_regions({hole_frame}));
    EXPECT_FLOAT_EQ(line_slot(h.slots, 0).x1, 100.0f);
    LineSlot beside = line_slot(h.slots, 2);  // band 24..34 lies beside the hole
    EXPECT_FLOAT_EQ(beside.x0, 70.0f);
    EXPECT_FLOAT_EQ(beside.x1, 100.0f);
}

TEST(FrameRegions, ColumnsInsetsAndSkippedFrames) {
    Frame three;
    three.shape = FrameRect{0, 0, 120, 50};
    three.inset = 10.0f;
    three.columns = 3;
    three.gutter = 200.0f;
    Frame zero_columns;
    zero_columns.shape = FrameRect{0, 0, 100, 100};
    zero_columns.columns = 0;
    Frame flat;
    flat.shape = FrameRect{0, 0, 100, 0};
    Frame flat_auto = flat;
    flat_auto.auto_height = true;
    Frame far;
    far.shape = FrameRect{0, 0, 2e8, 10};
    auto regions = frame_column_regions({three, zero_columns, flat, flat_auto, far});
    ASSERT_EQ(regions.size(), 5u);
    EXPECT_FLOAT_EQ(regions[0].x0, 10.0f);
    EXPECT_FLOAT_EQ(regions[0].x1, 11.0f);
    EXPECT_FLOAT_EQ(regions[1].x0, 211.0f);
    EXPECT_FLOAT_EQ(regions[2].x0, 412.0f);
    EXPECT_FLOAT_EQ(regions[0].top, 10.0f);
    EXPECT_FLOAT_EQ(regions[0].bottom, 40.0f);
    EXPECT_EQ(regions[3].frame, 1u);
    EXPECT_EQ(regions[4].frame, 3u);
    EXPECT_TRUE(std::isinf(regions[4].bottom));
    auto rects = frame_column_rects({three});
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[2].column, 2u);
    EXPECT_DOUBLE_EQ(rects[2].x1, 413.0);
}

TEST(FrameRegions, FlatteningClosesEverySubpath) {
    geometry::Path open{geometry::MoveTo{{0, 0}}, geometry::LineTo{{10, 0}}, geometry::LineTo{{10, 10}},
                        geometry::MoveTo{{20, 20}}, geometry::QuadTo{{30, 40}, {40, 20}}};
    auto segments = flatten_to_segments(open);
    ASSERT_GE(segments.size(), 5u);
    EXPECT_EQ(segments[2].x0, 10.0);
    EXPECT_EQ(segments[2].y1, 0.0);  // back to the first subpath's start
    EXPECT_EQ(segments.back().x1, 20.0);
    // Every piece of the curve stays within 0.25 of it (x runs linearly with the parameter).
    for (const auto& s : segments) {
        if (s.x0 < 20.0 || s.x1 <= s.x0) continue;
        for (int k = 1; k < 10; ++k) {
            double t = ((s.x0 + (s.x1 - s.x0) * k / 10.0) - 20.0) / 20.0;
            geometry::Point c{20.0 + 20.0 * t, (1 - t) * (1 - t) * 20 + 2 * t * (1 - t) * 40 + t * t * 20};
            double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
            double off = std::fabs((c.x - s.x0) * dy - (c.y - s.y0) * dx) / std::hypot(dx, dy);
            EXPECT_LE(off, 0.25);
        }
    }
}

}  // namespace
}  // namespace text_engine
