#include "color_management/color_convert.hpp"
#include "color_management/swatch_colors.hpp"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <filesystem>

namespace color_management {
namespace {

using namespace layout::model;

Color rgb(float r, float g, float b) {
    return Process{Rgb{r, g, b}};
}
Color cmyk(float c, float m, float y, float k) {
    return Process{Cmyk{c, m, y, k}};
}

std::vector<ContextPtr> cmyk_destinations() {
    std::vector<ContextPtr> out{generic_cmyk_context()};
    if (auto system = default_cmyk_context()) out.push_back(*system);
    return out;
}

TEST(ConvertColor, PaperWhiteCarriesNoInk) {
    for (const ContextPtr& destination : cmyk_destinations()) {
        ColorConverter converter = new_color_converter(srgb_context(), destination, gray_context());
        for (const Color& white : {rgb(1, 1, 1), Color{Process{Gray{1}}}, cmyk(0, 0, 0, 0)}) {
            auto out = convert_color(converter, white, *destination);
            ASSERT_TRUE(out) << destination->name;
            EXPECT_EQ(*out, (std::vector<float>{0, 0, 0, 0})) << destination->name;
        }
        // Lab white and absolute colorimetry are outside the rule: the result is merely close to paper.
        auto lab = convert_color(converter, Process{Lab{100, 0, 0}}, *destination);
        ASSERT_TRUE(lab);
        EXPECT_LT((*lab)[0] + (*lab)[1] + (*lab)[2] + (*lab)[3], 0.2f);
    }
}

TEST(ConvertColor, EqualBlackPointsTakeTheDirectRoute) {
    ColorConverter converter = default_color_converter();
    auto other = context_from_profile(std::make_shared<const Profile>(cmsCreate_sRGBProfile()), "other sRGB");
    auto out = convert_color(converter, rgb(0.25f, 0.5f, 0.75f), *other);
    ASSERT_TRUE(out);
    EXPECT_NEAR((*out)[0], 0.25f, 2e-3f);
    EXPECT_NEAR((*out)[2], 0.75f, 2e-3f);
    EXPECT_EQ(cached_is_direct(converter, *converter.rgb, *other), true);
}

TEST(ConvertColor, AbsoluteColorimetryScalesByTheWhitesAndIsStaged) {
    ColorConverter converter = new_color_converter(srgb_context(), generic_cmyk_context(), gray_context());
    converter.intent = RenderingIntent::AbsoluteColorimetric;
    auto scale = pair_xyz_scale(*generic_cmyk_context(), *srgb_context(), true, converter.intent);
    ASSERT_TRUE(scale);
    EXPECT_FLOAT_EQ(scale->scale[1], kPaperWhite.y / kD50.y);
    EXPECT_FLOAT_EQ(scale->scale[0], kPaperWhite.x / kD50.x);
    auto paper = convert_color_rgb8(converter, cmyk(0, 0, 0, 0), *srgb_context());
    ASSERT_TRUE(paper);
    EXPECT_LT(paper->g, 250);  // the paper's own tone shows
    EXPECT_EQ(cached_is_direct(converter, *converter.cmyk, *srgb_context()), false);
}

TEST(ConvertColor, TheDefaultConverterReadsTheCmykProfileOnlyForCmykColours) {
    if (default_cmyk_loaded()) GTEST_SKIP() << "an earlier test in this process read the profile";
    ColorConverter converter = default_color_converter();
    ASSERT_TRUE(convert_color_rgb8(converter, rgb(0.2f, 0.4f, 0.6f), *srgb_context()));
    ASSERT_TRUE(convert_color_rgb8(converter, Color{Process{Gray{0.3f}}}, *srgb_context()));
    EXPECT_FALSE(default_cmyk_loaded());

    const Color ink = cmyk(0, 0.6f, 0.9f, 0.1f);
    auto got = convert_color_rgb8(converter, ink, *srgb_context());
    EXPECT_TRUE(default_cmyk_loaded());
    auto system = default_cmyk_context();
    ColorConverter given =
        new_color_converter(srgb_context(), system ? *system : generic_cmyk_context(), gray_context());
    EXPECT_EQ(got, convert_color_rgb8(given, ink, *srgb_context()));
    EXPECT_EQ(convert_swatch_color(converter, rgb(1, 0, 0)), convert_swatch_color(given, rgb(1, 0, 0)));
}

TEST(ConvertColor, CmykThroughTheSystemProfileMatchesTheEngine) {
    auto system = default_cmyk_context();
    if (!system) GTEST_SKIP() << "no CMYK profile installed";
    ColorConverter converter = default_color_converter();
    // Compensation off: one engine transform from the profile to sRGB, relative colorimetric.
    converter.black_point_compensation = false;
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM reference =
        cmsCreateTransform(static_cast<cmsHPROFILE>((*system)->profile->handle()), TYPE_CMYK_FLT, srgb,
                           TYPE_RGB_FLT, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(reference, nullptr);
    for (const auto& ink :
         {std::array<float, 4>{1, 0, 0, 0}, {0, 0.6f, 0.9f, 0.1f}, {0.2f, 0.2f, 0.2f, 0.5f}}) {
        float in[4] = {ink[0] * 100, ink[1] * 100, ink[2] * 100, ink[3] * 100};
        float expected[3];
        cmsDoTransform(reference, in, expected, 1);
        auto got = convert_color_rgb8(converter, cmyk(ink[0], ink[1], ink[2], ink[3]), *srgb_context());
        ASSERT_TRUE(got);
        EXPECT_NEAR(got->r, to_channel8(expected[0]), 1);
        EXPECT_NEAR(got->g, to_channel8(expected[1]), 1);
        EXPECT_NEAR(got->b, to_channel8(expected[2]), 1);
    }
    cmsDeleteTransform(reference);
    cmsCloseProfile(srgb);

    // With compensation the profile's black reaches sRGB black.
    ColorConverter compensated = default_color_converter();
    auto black = convert_color_rgb8(compensated, cmyk(1, 1, 1, 1), *srgb_context());
    ASSERT_TRUE(black);
    EXPECT_LE(black->r + black->g + black->b, 6);
}

TEST(ConvertColor, SpotTintAppliesToItsAlternate) {
    ColorConverter converter = default_color_converter();
    const Color spot = Spot{"Orange", 0.5f, Rgb{1.0f, 0.0f, 0.0f}};
    auto out = convert_color(converter, spot, *srgb_context());
    ASSERT_TRUE(out);
    EXPECT_NEAR((*out)[0], 1.0f, 2e-3f);
    EXPECT_NEAR((*out)[1], 0.5f, 2e-3f);
    EXPECT_NEAR((*out)[2], 0.5f, 2e-3f);
}

TEST(ConvertColor, CacheIsEmptiedAtSixtyFourEntries) {
    ColorConverter converter = default_color_converter();
    std::vector<ContextPtr> destinations;
    for (int i = 0; i < 65; ++i) {
        destinations.push_back(
            context_from_profile(std::make_shared<const Profile>(cmsCreate_sRGBProfile()), "d"));
        ASSERT_TRUE(convert_color(converter, rgb(0.1f, 0.2f, 0.3f), *destinations.back()));
    }
    EXPECT_EQ(cached_conversions(converter), 1u);
}

TEST(ConvertColor, EightBitChannels) {
    struct Case {
        float value;
        std::uint8_t byte;
    };
    for (const Case c : {Case{0.5f, 128}, Case{0.002f, 1}, Case{-0.1f, 0}, Case{1.2f, 255}, Case{NAN, 0}})
        EXPECT_EQ(to_channel8(c.value), c.byte) << c.value;
    ColorConverter converter = default_color_converter();
    auto gray = convert_color_rgb8(converter, rgb(0.3f, 0.3f, 0.3f), *gray_context());
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->r, gray->g);
    EXPECT_EQ(gray->g, gray->b);
}

TEST(BlackPoints, ScaleMapsBlackToBlackAndKeepsWhite) {
    const XyzScale s = black_point_scale(0.0f, 0.1f);
    EXPECT_NEAR(0.0f * s.scale[1] + s.offset[1], 0.1f, 1e-6f);
    EXPECT_NEAR(kD50.x * s.scale[0] + s.offset[0], kD50.x, 1e-6f);
    EXPECT_NEAR(0.0f * s.scale[0] + s.offset[0], kD50.x * 0.1f, 1e-6f);
    EXPECT_TRUE(black_point_scale(1.0f, 0.3f).is_identity());

    for (int intent = 0; intent < 4; ++intent)
        EXPECT_EQ(context_black_point(*lab_context(), static_cast<RenderingIntent>(intent)).value(), 0.0f);

    const CmykModelData& model = build_cmyk_model();
    const CmykValue e = model.table[static_cast<std::size_t>((0 * 17 + 8) * 17 + 8)];
    const float expected = model_to_xyz(e.c, e.m, e.y, e.k).y / kPaperWhite.y;
    EXPECT_NEAR(context_black_point(*generic_cmyk_context(), RenderingIntent::RelativeColorimetric).value(),
                expected, 1e-6f);
    EXPECT_NEAR(context_black_point(*srgb_context(), RenderingIntent::Perceptual).value(), 0.0f, 1e-4f);
}

TEST(XyzScales, ApplyChangesCompleteTripletsOnly) {
    XyzScale s;
    s.scale = {2, 2, 2};
    s.offset = {1, 1, 1};
    std::vector<float> v{1, 1, 1, 5, 5};
    apply_xyz_scale(s, v);
    EXPECT_EQ(v, (std::vector<float>{3, 3, 3, 5, 5}));
}

}  // namespace
}  // namespace color_management
