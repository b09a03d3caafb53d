#include <gtest/gtest.h>

#include <cmath>

#include "ui/color/conversions.hpp"

namespace ui::color {
namespace {

TEST(ColorConversions, HsbToRgbCases) {
    struct Case {
        float hue, saturation, brightness;
        Rgb24 rgb;
    };
    const Case cases[] = {
        {0, 1, 1, {255, 0, 0}},
        {1.0f / 3, 1, 1, {0, 255, 0}},
        {2.0f / 3, 1, 1, {0, 0, 255}},
        {0.5f, 0.5f, 0.5f, {64, 128, 128}},
        {-0.25f, 1, 1, {128, 0, 255}},
        {0.75f, 1, 1, {128, 0, 255}},
        {1, 1, 1, {255, 0, 0}},
        {2, 1, 1, {255, 0, 0}},
        // Just short of a full turn rounds into the last sector's red end.
        {0.99999999f, 1, 1, {255, 0, 0}},
        {0.3f, 0, 0.5f, {128, 128, 128}},
        {0.3f, 0.7f, 0, {0, 0, 0}},
        {std::nanf(""), 1, 1, {255, 0, 0}},
        {0.2f, 2, 1, {153, 255, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hsb_to_rgb(c.hue, c.saturation, c.brightness), c.rgb) << c.hue << " " << c.saturation;
}

TEST(ColorConversions, RgbToHsbCases) {
    struct Case {
        Rgb24 rgb;
        Hsb hsb;
    };
    const Case cases[] = {
        {{255, 255, 0}, {1.0f / 6, 1, 1}},       {{0, 0, 0}, {0, 0, 0}},
        {{128, 128, 128}, {0, 0, 128 / 255.0f}}, {{255, 0, 0}, {0, 1, 1}},
        {{0, 255, 255}, {0.5f, 1, 1}},           {{255, 0, 255}, {5.0f / 6, 1, 1}},
    };
    for (const Case& c : cases) {
        const Hsb hsb = rgb_to_hsb(c.rgb);
        EXPECT_FLOAT_EQ(hsb.hue, c.hsb.hue);
        EXPECT_FLOAT_EQ(hsb.saturation, c.hsb.saturation);
        EXPECT_FLOAT_EQ(hsb.brightness, c.hsb.brightness);
    }
}

TEST(ColorConversions, EveryColourSurvivesTheRoundTrip) {
    int failures = 0;
    for (int r = 0; r < 256; ++r) {
        for (int g = 0; g < 256; ++g) {
            for (int b = 0; b < 256; ++b) {
                const Rgb24 color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                  static_cast<std::uint8_t>(b)};
                const Hsb hsb = rgb_to_hsb(color);
                if (hsb.hue < 0 || hsb.hue >= 1 ||
                    hsb_to_rgb(hsb.hue, hsb.saturation, hsb.brightness) != color)
                    ++failures;
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(ColorConversions, HexCodes) {
    EXPECT_EQ(format_hex_color({10, 27, 255}), "0A1BFF");
    EXPECT_EQ(format_hex_color({0, 0, 0}), "000000");
    EXPECT_EQ(format_hex_color({255, 255, 255}), "FFFFFF");
    EXPECT_EQ(format_hex_color({0xab, 0xcd, 0xef}), "ABCDEF");

    struct Case {
        const char* text;
        std::optional<Rgb24> color;
    };
    const Rgb24 abc{170, 187, 204};
    const Case cases[] = {
        {"#ABC", abc},
        {"abc", abc},
        {"##aBc", abc},
        {"  #abc \t\n", abc},
        {"\u2003#abc\u00A0", abc},
        {"a1F", Rgb24{0xaa, 0x11, 0xff}},
        {"#0f0", Rgb24{0, 255, 0}},
        {"###00FF00", Rgb24{0, 255, 0}},
        {"0A1BFF", Rgb24{10, 27, 255}},
        {"12ab3", std::nullopt},
        {"12345G", std::nullopt},
        {"1234567", std::nullopt},
        {"0f0f", std::nullopt},
        {"zz0000", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"# abc", std::nullopt},
        {"a b c", std::nullopt},
        {"\uFF21BC", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_hex_color(c.text), c.color) << c.text;
}

}  // namespace
}  // namespace ui::color
