#include <gtest/gtest.h>

#include <vector>

#include "quirel_app/editor/commands/path_items.hpp"

namespace quirel_app::editor::commands {
namespace {

using geometry::ClosePath;
using geometry::CurveTo;
using geometry::LineTo;
using geometry::MoveTo;
using geometry::Path;

struct PenCase {
    const char* name;
    std::vector<PenPoint> points;
    std::uint8_t closed;
    geometry::Point origin;
    Path expected;
};

TEST(PenPointsToPath, BuildsLinesCurvesAndCloses) {
    const std::vector<PenCase> cases = {
        {"three corners closed",
         {{{0, 0}, {}}, {{10, 0}, {}}, {{10, 10}, {}}},
         1,
         {},
         {MoveTo{{0, 0}}, LineTo{{10, 0}}, LineTo{{10, 10}}, LineTo{{0, 0}}, ClosePath{}}},
        {"second handle mirrors into control 2",
         {{{0, 0}, {}}, {{10, 0}, {2, 3}}},
         0,
         {},
         {MoveTo{{0, 0}}, CurveTo{{0, 0}, {8, -3}, {10, 0}}}},
        {"closed with two points gets no closing segment",
         {{{0, 0}, {}}, {{10, 0}, {}}},
         1,
         {},
         {MoveTo{{0, 0}}, LineTo{{10, 0}}}},
        {"relative to the origin", {{{10, 10}, {}}, {{20, 10}, {}}}, 0, {10, 10}, {MoveTo{{0, 0}}, LineTo{{10, 0}}}},
        {"only 1 closes", {{{0, 0}, {}}, {{10, 0}, {}}, {{10, 10}, {}}}, 2, {},
         {MoveTo{{0, 0}}, LineTo{{10, 0}}, LineTo{{10, 10}}}},
        {"no points", {}, 1, {}, {}},
    };
    for (const PenCase& c : cases) EXPECT_EQ(pen_points_to_path(c.points, c.closed, c.origin), c.expected) << c.name;
}

TEST(PenPointsToPath, NanHandleCountsAsCurve) {
    const std::vector<PenPoint> points = {{{0, 0}, {NAN, 0}}, {{10, 0}, {}}};
    const Path path = pen_points_to_path(points, 0, {});
    ASSERT_EQ(path.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<CurveTo>(path[1]));
}

TEST(NewPathItem, TakesSourceLayerAndNameAndTightBounds) {
    layout::model::Item source;
    source.name = "blob";
    source.layer = 7;
    source.locked = true;
    layout::model::Appearance look;
    look.corner_radius = 4.0;
    // The control points reach y = -10, the curve itself only -7.5.
    const Path path = {MoveTo{{0, 0}}, CurveTo{{0, -10}, {10, -10}, {10, 0}}, ClosePath{}};
    const layout::model::Item item = new_path_item(42, source, path, look, std::string("card"));
    EXPECT_EQ(item.id, 42u);
    EXPECT_EQ(item.name, "blob");
    EXPECT_EQ(item.layer, 7u);
    EXPECT_FALSE(item.locked);
    EXPECT_EQ(item.appearance, look);
    EXPECT_EQ(item.style, "card");
    EXPECT_TRUE(item.transform.is_identity());
    EXPECT_NEAR(item.bounds.y0, -7.5, 1e-9);
    EXPECT_EQ(item.bounds.x1, 10.0);
    ASSERT_TRUE(std::holds_alternative<layout::model::Shape>(item.kind));
    EXPECT_EQ(std::get<layout::model::Path>(std::get<layout::model::Shape>(item.kind)).elements, path);
}

}  // namespace
}  // namespace quirel_app::editor::commands
