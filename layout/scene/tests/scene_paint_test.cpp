#include "layout/scene/scene_paint.hpp"

#include <gtest/gtest.h>

namespace layout::scene {
namespace {

using namespace layout::model;

Document with_swatches() {
    Document document;
    document.swatches.swatches.push_back(Swatch{4, "Red", Process{Rgb{1, 0, 0}}});
    document.swatches.groups.push_back(
        SwatchGroup{"g", {Swatch{9, "Spot", Spot{"Gold", 0.5f, Cmyk{0, 0.3f, 1, 0}}}}});
    return document;
}

TEST(PaintToScene, SolidResolvesSwatchesAndTints) {
    const Document document = with_swatches();
    const Rect box{0, 0, 10, 10};
    auto spot = paint_to_scene(document, Solid{SwatchRef{9}, 0.5f}, box);
    ASSERT_TRUE(spot);
    EXPECT_FLOAT_EQ(std::get<Spot>(std::get<SolidPaint>(*spot).color).tint, 0.25f);

    auto missing = paint_to_scene(document, Solid{SwatchRef{77}, 1.0f}, box);
    EXPECT_EQ(std::get<SolidPaint>(*missing).color, (Color{Process{Cmyk{0, 0, 0, 1}}}));

    for (const float tint : {0.9999995f, 2.0f, NAN}) {
        auto kept = paint_to_scene(document, Solid{SwatchRef{4}, tint}, box);
        EXPECT_EQ(std::get<SolidPaint>(*kept).color, (Color{Process{Rgb{1, 0, 0}}})) << tint;
    }
    EXPECT_FALSE(paint_to_scene(document, NoPaint{}, box));
}

TEST(PaintToScene, GradientGeometrySpansTheBox) {
    const Document document = with_swatches();
    const Rect box{0, 0, 100, 50};
    struct Case {
        GradientKind kind;
        float angle;
        Point start, end;
    };
    for (const Case& c : {Case{GradientKind::Linear, 90, {50, 50}, {50, 0}},
                          Case{GradientKind::Linear, 0, {0, 25}, {100, 25}},
                          Case{GradientKind::Radial, 0, {50, 25}, {100, 25}}}) {
        Gradient g{
            c.kind, c.angle, {GradientStop{0, SwatchRef{4}}, GradientStop{1.5f, Color{Process{Gray{1}}}}}};
        auto paint = paint_to_scene(document, g, box);
        const auto& scene = std::get<GradientPaint>(*paint);
        EXPECT_NEAR(scene.start.x, c.start.x, 1e-9);
        EXPECT_NEAR(scene.start.y, c.start.y, 1e-9);
        EXPECT_NEAR(scene.end.x, c.end.x, 1e-9);
        EXPECT_NEAR(scene.end.y, c.end.y, 1e-9);
        EXPECT_EQ(scene.radial, c.kind == GradientKind::Radial);
        EXPECT_FLOAT_EQ(scene.stops[1].offset, 1.0f);
    }
    Gradient many{GradientKind::Linear, 0, std::vector<GradientStop>(70, GradientStop{0.5f, SwatchRef{4}})};
    EXPECT_EQ(std::get<GradientPaint>(*paint_to_scene(document, many, box)).stops.size(), 64u);
}

TEST(StrokeToScene, DashesFollowTheCappedWidth) {
    const Document document = with_swatches();
    const Paint red = Solid{SwatchRef{4}, 1};
    const Rect box{0, 0, 1, 1};
    auto dashed = stroke_to_scene(document, red, 2, DashStyle::Dashed, box);
    EXPECT_EQ(dashed->dashes, (std::vector<double>{6, 4}));
    auto dotted = stroke_to_scene(document, red, 2, DashStyle::Dotted, box);
    EXPECT_EQ(dotted->dashes, (std::vector<double>{0, 4}));
    EXPECT_TRUE(dotted->round_caps);
    auto wide = stroke_to_scene(document, red, 5000, DashStyle::Dashed, box);
    EXPECT_EQ(wide->width, 1000);
    EXPECT_EQ(wide->dashes, (std::vector<double>{3000, 2000}));
    for (const double w : {0.0, -1.0, double(NAN), double(INFINITY)})
        EXPECT_FALSE(stroke_to_scene(document, red, w, DashStyle::Solid, box)) << w;
    EXPECT_FALSE(stroke_to_scene(document, Paint{NoPaint{}}, 1, DashStyle::Solid, box));
    EXPECT_FALSE(stroke_to_scene(document, std::nullopt, 1, DashStyle::Solid, box));
}

}  // namespace
}  // namespace layout::scene
