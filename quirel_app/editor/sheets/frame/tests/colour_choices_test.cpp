#include <gtest/gtest.h>

#include "quirel_app/editor/sheets/frame/colour_choices.hpp"

namespace quirel_app::editor::sheets {
namespace {

namespace model = layout::model;

model::Swatch rgb_swatch(std::uint64_t id, std::string name, float r, float g, float b) {
    model::Swatch swatch;
    swatch.id = id;
    swatch.name = std::move(name);
    swatch.color = model::Color{model::Process{model::Rgb{r, g, b}}};
    return swatch;
}

TEST(ColourChoices, FollowTheSwatchBookWithUngroupedSwatchesFirst) {
    model::SwatchBook book;
    book.groups.push_back({"Brand", {rgb_swatch(7, "Green", 0, 1, 0)}});
    book.swatches.push_back(rgb_swatch(4, "Red", 1, 0, 0));
    book.swatches.push_back(rgb_swatch(0xFFFFFFFFull, "Last", 0, 0, 1));
    const auto plain = swatch_colour_choices(book);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0].name, "Red");
    EXPECT_EQ(plain[2].name, "Green");
    EXPECT_FLOAT_EQ(plain[0].hue, 0);
    EXPECT_FLOAT_EQ(plain[0].saturation, 1);
    EXPECT_FLOAT_EQ(plain[0].lightness, 0.5f);
    EXPECT_NEAR(plain[2].hue, 1.0f / 3, 1e-6);
    EXPECT_NEAR(plain[1].hue, 2.0f / 3, 1e-6);

    const auto shifted = swatch_colour_choices_shifted(book);
    EXPECT_EQ(shifted[0].key, 5u);
    EXPECT_EQ(shifted[1].key, 0u);  // its successor does not fit in 32 bits: no colour's key
    EXPECT_EQ(shifted[2].key, 8u);
}

}  // namespace
}  // namespace quirel_app::editor::sheets
