#include "color_management/swatch_colors.hpp"

#include <gtest/gtest.h>

namespace color_management {
namespace {

using namespace layout::model;

Process process_of(const Color& c) {
    return std::get<Process>(c);
}

// Components equal to float rounding; the tint arithmetic runs in 32-bit floats.
void expect_rgb(const Color& c, Rgb want) {
    const Rgb got = std::get<Rgb>(process_of(c));
    EXPECT_NEAR(got.r, want.r, 1e-6f);
    EXPECT_NEAR(got.g, want.g, 1e-6f);
    EXPECT_NEAR(got.b, want.b, 1e-6f);
}

TEST(TintColor, ProcessModelsTintTowardsPaper) {
    expect_rgb(tint_color(Process{Rgb{0.2f, 0.4f, 1}}, 0.5f), Rgb{0.6f, 0.7f, 1});
    expect_rgb(tint_color(Process{Rgb{0.2f, 0.4f, 1}}, 1.5f), Rgb{0.2f, 0.4f, 1});
    expect_rgb(tint_color(Process{Rgb{0.2f, 0.4f, 1}}, -1), Rgb{1, 1, 1});
    EXPECT_EQ(process_of(tint_color(Process{Lab{30, 20, -40}}, 0.5f)), (Process{Lab{65, 10, -20}}));
    EXPECT_EQ(process_of(tint_color(Process{Gray{0.2f}}, 0.5f)), (Process{Gray{0.6f}}));
    EXPECT_EQ(process_of(tint_color(Process{Cmyk{1, 0.5f, 0, 0.2f}}, 0.5f)),
              (Process{Cmyk{0.5f, 0.25f, 0, 0.1f}}));
}

TEST(TintColor, SpotTintMultipliesAndClamps) {
    const Color spot = Spot{"Gold", 0.8f, Cmyk{0, 0.2f, 0.8f, 0}};
    EXPECT_FLOAT_EQ(std::get<Spot>(tint_color(spot, 0.5f)).tint, 0.4f);
    EXPECT_FLOAT_EQ(std::get<Spot>(tint_color(spot, 2)).tint, 1.0f);
    EXPECT_FLOAT_EQ(std::get<Spot>(tint_color(spot, -1)).tint, 0.0f);
    EXPECT_EQ(std::get<Spot>(tint_color(spot, 0.5f)).name, "Gold");
}

TEST(ConvertSwatchColor, CmykPassesAndSpotAlternatesAreTinted) {
    ColorConverter converter = default_color_converter();
    auto plain = convert_swatch_color(converter, Process{Cmyk{1.2f, 0, 0, 0}});
    ASSERT_TRUE(plain);
    EXPECT_FLOAT_EQ((*plain)[0], 1.2f);
    auto spot = convert_swatch_color(converter, Spot{"Gold", 0.5f, Cmyk{0, 0.4f, 1, 0.2f}});
    ASSERT_TRUE(spot);
    EXPECT_EQ(*spot, (std::array<float, 4>{0, 0.2f, 0.5f, 0.1f}));
    auto white = convert_swatch_color(converter, Process{Rgb{1, 1, 1}});
    ASSERT_TRUE(white);
    EXPECT_EQ(*white, (std::array<float, 4>{0, 0, 0, 0}));
}

TEST(SwatchLookup, NamedMatchesFiveBytesExactly) {
    SwatchBook book;
    book.swatches.push_back(Swatch{1, "Blacks", Process{Gray{0}}});
    book.swatches.push_back(Swatch{2, "black", Process{Gray{0}}});
    book.groups.push_back(SwatchGroup{"g", {Swatch{3, "Black", Process{Gray{0}}}}});
    const Swatch* found = find_swatch_named(book, "Black");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, 3u);
    EXPECT_EQ(find_swatch_named(book, "Blacks"), nullptr);
}

TEST(RetainSwatches, KeepsMarkedAndUsedInOrder) {
    std::vector<Swatch> list{Swatch{1, "a", {}, false, false}, Swatch{2, "b", {}, false, true},
                             Swatch{3, "c", {}, false, false}, Swatch{4, "d", {}, false, false}};
    auto none = list;
    retain_swatches(none, {});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].id, 2u);
    retain_swatches(list, {4, 1});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, 1u);
    EXPECT_EQ(list[1].id, 2u);
    EXPECT_EQ(list[2].id, 4u);
}

}  // namespace
}  // namespace color_management
