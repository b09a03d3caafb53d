#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>

#include "color_management/color_context.hpp"
#include "layout/scene/scene_rasterizer.hpp"
#include "scene_fixture.hpp"

namespace layout::scene {
namespace {

using namespace testing;

void expect_pixel(const Raster& raster, int x, int y, std::array<int, 3> want, int tolerance) {
    const auto got = raster.at(x, y);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], want[c], tolerance) << "at " << x << "," << y << " channel " << c;
    EXPECT_EQ(got[3], 255);
}

Path rectangle_path_for_test() {
    return Path{MoveTo{{0, 0}}, LineTo{{10, 0}}, LineTo{{10, 10}}, LineTo{{0, 10}}, ClosePath{}};
}

int over_white(double coverage_of_black) {
    return static_cast<int>(std::lround(255.0 * (1.0 - coverage_of_black)));
}

TEST(RasterPixels, FadeBandsStepFromFullToOneEighth) {
    Item item = rectangle_item(1, {0, 0, 100, 50}, solid(rgb(1, 0, 0)));
    item.appearance.fade = Fade{true, 0.2f, 0.8f, 0};
    const Raster raster = rasterise(scene_of(page_with({item})));
    expect_pixel(raster, 10, 25, {255, 0, 0}, 1);
    // Between x ≈ 71.4 and x = 80 only the outermost band shows: red at 1/8 over paper.
    const int eighth = over_white(1.0 / 8.0);
    expect_pixel(raster, 75, 25, {255, eighth, eighth}, 1);
    expect_pixel(raster, 90, 25, {255, 255, 255}, 0);
}

TEST(RasterPixels, BlurredShadowRimShowsOneStep) {
    Item item = rectangle_item(1, {10, 10, 50, 50}, solid(rgb(1, 0, 0)));
    item.appearance.shadow = Shadow{true, 100, 0, 10, ColorRef{rgb(0, 0, 0)}, 0.5f};
    const Raster raster = rasterise(scene_of(page_with({item})));
    const double step = 1.0 - std::pow(0.5, 1.0 / 8.0);  // 0.0830
    // 9 to 10 points outside the shadow's edge only the widest step reaches.
    expect_pixel(raster, 159, 30, {over_white(step), over_white(step), over_white(step)}, 1);
    // Inside the shape every step overlaps: the shadow's own opacity.
    expect_pixel(raster, 130, 30, {over_white(0.5), over_white(0.5), over_white(0.5)}, 1);
    expect_pixel(raster, 30, 30, {255, 0, 0}, 0);
}

TEST(RasterPixels, SpotTintDrawsItsTintedAlternate) {
    Document document = page_with({});
    document.swatches.swatches.push_back(Swatch{3, "Gold", Spot{"Gold", 1.0f, Rgb{1, 0, 0}}});
    document.pages.make_mut(0).items =
        std::vector<Item>{rectangle_item(1, {0, 0, 50, 50}, Solid{SwatchRef{3}, 0.5f})};
    const Raster raster = rasterise(scene_of(document));
    expect_pixel(raster, 20, 20, {255, 128, 128}, 1);
}

TEST(RasterPixels, CmykSwatchGoesThroughTheProfile) {
    auto profile = color_management::default_cmyk_context();
    if (!profile) GTEST_SKIP() << "no CMYK profile installed";
    Document document = page_with({});
    document.swatches.swatches.push_back(Swatch{3, "Red", Process{Cmyk{0, 1, 1, 0}}});
    document.pages.make_mut(0).items =
        std::vector<Item>{rectangle_item(1, {0, 0, 50, 50}, Solid{SwatchRef{3}, 1.0f})};
    const Raster raster = rasterise(scene_of(document));

    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM reference =
        cmsCreateTransform(static_cast<cmsHPROFILE>((*profile)->profile->handle()), TYPE_CMYK_FLT, srgb,
                           TYPE_RGB_FLT, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
    float ink[4] = {0, 100, 100, 0};
    float out[3];
    cmsDoTransform(reference, ink, out, 1);
    cmsDeleteTransform(reference);
    cmsCloseProfile(srgb);
    expect_pixel(raster, 20, 20,
                 {static_cast<int>(std::lround(out[0] * 255)), static_cast<int>(std::lround(out[1] * 255)),
                  static_cast<int>(std::lround(out[2] * 255))},
                 3);
}

TEST(RasterPixels, GradientStopsInterpolateAndPad) {
    Gradient gradient{
        GradientKind::Linear,
        0,
        {GradientStop{0.25f, ColorRef{rgb(1, 1, 1)}}, GradientStop{0.75f, ColorRef{rgb(0, 0, 0)}}}};
    const Raster raster = rasterise(scene_of(page_with({rectangle_item(1, {0, 0, 100, 50}, gradient)})));
    expect_pixel(raster, 10, 25, {255, 255, 255}, 0);  // padded before the first stop
    expect_pixel(raster, 90, 25, {0, 0, 0}, 0);        // and after the last
    const int mid = over_white((50.5 - 25.0) / 50.0);
    expect_pixel(raster, 50, 25, {mid, mid, mid}, 2);
}

TEST(RasterPixels, GroupDepthLimit) {
    const auto nested = [](int depth) {
        SceneNode node = PathNode{rectangle_path_for_test(), std::nullopt, SolidPaint{rgb(0, 0, 0)}};
        for (int i = 0; i < depth; ++i)
            node = GroupNode{{std::move(node)}, std::nullopt, 1.0f, model::BlendMode::Normal};
        return node;
    };
    for (const auto& [depth, drawn] : {std::pair{33, true}, std::pair{34, false}}) {
        PageScene scene;
        scene.width = 20;
        scene.height = 20;
        scene.nodes.push_back(nested(depth));  // the innermost group sits at depth - 1
        const Raster raster = rasterise(scene);
        expect_pixel(raster, 5, 5, drawn ? std::array<int, 3>{0, 0, 0} : std::array<int, 3>{255, 255, 255},
                     0);
    }
}

TEST(RasterPixels, UnreadablePictureShowsThePlaceholderInsideItsClip) {
    PictureNode picture;
    picture.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3, 4});
    picture.length = 4;
    picture.picture_id = 9;
    picture.placement = Affine{20, 0, 0, 20, 0, 0};
    picture.clip = Path{MoveTo{{0, 0}}, LineTo{{10, 0}}, LineTo{{10, 20}}, LineTo{{0, 20}}, ClosePath{}};
    PageScene scene;
    scene.width = 30;
    scene.height = 30;
    scene.nodes.push_back(picture);
    scene.nodes.push_back(LinkNode{UrlTarget{"https://folvane.example"}, Rect{0, 0, 30, 30}});
    const Raster raster = rasterise(scene);
    expect_pixel(raster, 5, 5, {217, 217, 222}, 0);
    expect_pixel(raster, 15, 5, {255, 255, 255}, 0);
}

}  // namespace
}  // namespace layout::scene
