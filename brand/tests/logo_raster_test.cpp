#include "brand/logo_raster.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace brand {
namespace {

LogoTree logo(const std::string& svg) {
    auto tree = LogoTree::parse(std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()));
    EXPECT_TRUE(tree);
    return *tree;
}

std::string rect_svg(int w, int h, const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
           std::to_string(h) + "'>" + body + "</svg>";
}

int alpha(const SquarePixels& p, std::uint32_t x, std::uint32_t y) {
    return p.pixels[(std::size_t{y} * p.width + x) * 4 + 3];
}

TEST(RasterizeLogo, FitsAndCentres) {
    const LogoTree square = logo(rect_svg(10, 10, "<rect width='10' height='10' fill='#000'/>"));
    auto full = rasterize_logo(square, 100);
    ASSERT_TRUE(full);
    EXPECT_EQ(alpha(*full, 0, 0), 255);
    EXPECT_EQ(alpha(*full, 99, 99), 255);

    const LogoTree wide = logo(rect_svg(20, 10, "<rect width='20' height='10' fill='#000'/>"));
    auto band = rasterize_logo(wide, 100);
    ASSERT_TRUE(band);
    EXPECT_EQ(alpha(*band, 50, 24), 0);
    EXPECT_EQ(alpha(*band, 50, 25), 255);
    EXPECT_EQ(alpha(*band, 50, 74), 255);
    EXPECT_EQ(alpha(*band, 50, 75), 0);

    EXPECT_EQ(rasterize_logo(square, kMostLogoSize + 1).error().kind(), LogoError::Kind::TooLarge);
    EXPECT_EQ(rasterize_logo(square, 100000).error().kind(), LogoError::Kind::TooLarge);
}

TEST(LogoBounds, MeasuresVisiblePixelsAndRemembersEmptiness) {
    LogoHolder faint{logo(rect_svg(10, 10, "<rect width='10' height='10' fill='#000' opacity='0.4'/>")), {}};
    const auto& empty = logo_bounds(faint);
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().to_string(), "the logo is empty");
    EXPECT_EQ(&logo_bounds(faint), &empty);

    SquarePixels one;
    one.width = one.height = 32;
    one.pixels.assign(32 * 32 * 4, 0);
    one.pixels[(20 * 32 + 10) * 4 + 3] = 128;
    auto measured = measure_logo(one);
    ASSERT_TRUE(measured);
    EXPECT_EQ(measured->x0, 10);
    EXPECT_EQ(measured->y0, 20);
    EXPECT_EQ(measured->width, 1);
    EXPECT_EQ(measured->height, 1);
    // Rows 0 to 19 and 21 to 31 are clear; row 20 holds the pixel, so it starts a run of its own.
    ASSERT_EQ(measured->same_as.size(), 32u);
    EXPECT_EQ(measured->same_as[0], 0u);
    EXPECT_EQ(measured->same_as[19], 0u);
    EXPECT_EQ(measured->same_as[20], 20u);
    EXPECT_EQ(measured->same_as[21], 21u);
    EXPECT_EQ(measured->same_as[31], 21u);
}

TEST(Lanczos, IdentityScaleHitsItsOwnSample) {
    const WeightList weights = lanczos3_weights(16, 1.0, 0.0);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        for (const auto& [j, w] : weights[i]) {
            if (j == static_cast<std::int64_t>(i))
                EXPECT_NEAR(w, 1.0f, 1e-6f);
            else
                EXPECT_NEAR(w, 0.0f, 1e-6f);
        }
    }
}

TEST(Lanczos, HalvingUsesTwiceTheSupportAndDropsOutsideIndices) {
    const WeightList weights = lanczos3_weights(8, 0.5, 0.0);
    EXPECT_LE(weights[4].size(), 12u);
    EXPECT_GE(weights[4].size(), 10u);
    float sum = 0.0f;
    for (const auto& [j, w] : weights[0]) {
        EXPECT_GE(j, 0);
        sum += w;
    }
    EXPECT_GT(std::fabs(sum - 1.0f), 1e-4f);
}

TEST(FilterAxis, UniformImageStaysUniformAtTheEdges) {
    const std::size_t n = 5;
    std::vector<float> source(n * n * 4, 7.0f);
    const auto out = filter_axis(n, 0.25f, 0.5f, 0.25f, source, 1, 0);
    for (float v : out) EXPECT_FLOAT_EQ(v, 7.0f);
    std::vector<float> ramp(n * n * 4);
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t k = 0; k < n; ++k)
            for (int c = 0; c < 4; ++c) ramp[(r * n + k) * 4 + c] = static_cast<float>(r);
    const auto vertical = filter_axis(n, 0.25f, 0.5f, 0.25f, ramp, 0, 1);
    EXPECT_FLOAT_EQ(vertical[0], 0.25f);  // row 0 clamps to itself above
    EXPECT_FLOAT_EQ(vertical[(2 * n) * 4], 2.0f);
}

}  // namespace
}  // namespace brand
