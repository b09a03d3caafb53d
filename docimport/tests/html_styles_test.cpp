#include "docimport/html_styles.hpp"

#include "docimport/css_colour.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace docimport {
namespace {

using Attrs = std::vector<HtmlAttribute>;

Attrs style(std::string value) {
    return {{"style", std::move(value)}};
}

TEST(StyleProperty, FirstDeclarationOfTheFirstStyleAttribute) {
    EXPECT_EQ(style_property(style("color: red; COLOR: blue"), "color"), "red");
    EXPECT_EQ(style_property(style(" FONT-WEIGHT : Bold "), "font-weight"), "bold");
    EXPECT_EQ(style_property(style("a;;b:;c: x !important"), "c"), "x !important");
    EXPECT_EQ(style_property(style("font-family: 'a;b'"), "font-family"), "'a");
    const Attrs two = {{"style", "color: red"}, {"style", "font-weight: bold"}};
    EXPECT_FALSE(style_property(two, "font-weight"));
    EXPECT_FALSE(style_property(Attrs{}, "color"));
}

TEST(ElementCharFlags, TagsAndDeclarations) {
    EXPECT_EQ(element_char_flags("b", style("font-weight: normal")), RunFlags{.bold = true});
    EXPECT_FALSE(element_char_flags("span", style("font-weight: normal")));
    EXPECT_EQ(element_char_flags("span", style("font-weight: 700")), RunFlags{.bold = true});
    EXPECT_FALSE(element_char_flags("span", style("font-weight: 599")));
    EXPECT_FALSE(element_char_flags("span", style("font-weight: 600.0")));
    EXPECT_EQ(element_char_flags("span", style("font-weight: bolder")), RunFlags{.bold = true});
    EXPECT_EQ(element_char_flags("span", style("font-style: oblique")), RunFlags{.italic = true});
    EXPECT_EQ(element_char_flags("span", style("text-decoration: underline line-through")),
              (RunFlags{.underline = true, .strike = true}));
    EXPECT_FALSE(element_char_flags("span", style("text-decoration: none; text-decoration-line: underline")));
    EXPECT_EQ(element_char_flags("span", style("text-decoration-line: underline")),
              RunFlags{.underline = true});
    EXPECT_EQ(element_char_flags("span", style("font-family: 'Courier New', serif")), RunFlags{.code = true});
    EXPECT_FALSE(element_char_flags("span", style("font-family: Menlo")));
    EXPECT_EQ(element_char_flags("th", Attrs{}), RunFlags{.bold = true});
    EXPECT_EQ(element_char_flags("cite", Attrs{}), RunFlags{.italic = true});
    EXPECT_EQ(element_char_flags("ins", Attrs{}), RunFlags{.underline = true});
    EXPECT_EQ(element_char_flags("del", Attrs{}), RunFlags{.strike = true});
    EXPECT_EQ(element_char_flags("kbd", Attrs{}), RunFlags{.code = true});
    EXPECT_FALSE(element_char_flags("p", Attrs{}));
    EXPECT_EQ(element_char_flags("sup", Attrs{}), RunFlags{.position = ImportPosition::Superscript});
    EXPECT_EQ(element_char_flags("span", style("vertical-align: sub")),
              RunFlags{.position = ImportPosition::Subscript});
    EXPECT_FALSE(element_char_flags("span", style("vertical-align: baseline")));
    EXPECT_EQ(element_char_flags("span", style("font-variant: small-caps")),
              RunFlags{.caps = ImportCaps::SmallCaps});
    // A browser copying text writes the long form.
    EXPECT_EQ(
        element_char_flags("span", style("font-variant-ligatures: normal; font-variant-caps: small-caps")),
        RunFlags{.caps = ImportCaps::SmallCaps});
    EXPECT_EQ(element_char_flags("span", style("font-variant-caps: all-small-caps")),
              RunFlags{.caps = ImportCaps::SmallCaps});
    EXPECT_EQ(element_char_flags("span", style("text-transform: uppercase")),
              RunFlags{.caps = ImportCaps::AllCaps});
}

TEST(CssColour, TheFormsPagesWrite) {
    struct Case {
        const char* text;
        std::optional<ImportColour> colour;
    };
    const std::vector<Case> cases = {
        {"#ff0000", ImportColour{255, 0, 0}},
        {"#f80", ImportColour{255, 136, 0}},
        {"#1f4e79cc", ImportColour{31, 78, 121}},
        {"#1f4e7900", std::nullopt},
        {"#12345", std::nullopt},
        {"rgb(31, 78, 121)", ImportColour{31, 78, 121}},
        {"rgb(31 78 121 / 50%)", ImportColour{31, 78, 121}},
        {"rgba(0,0,255,0)", std::nullopt},
        {"rgb(100%, 50%, 0%)", ImportColour{255, 128, 0}},
        {"rgb(300, -5, 0)", ImportColour{255, 0, 0}},
        {"rgb(1, 2)", std::nullopt},
        {"hsl(0, 100%, 50%)", std::nullopt},
        {"navy", ImportColour{0, 0, 128}},
        {"grey !important", ImportColour{128, 128, 128}},
        {"transparent", std::nullopt},
        {"inherit", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(css_colour(c.text), c.colour) << c.text;
    EXPECT_EQ(css_background_colour("url(a.png) no-repeat rgb(1, 2, 3)"), (ImportColour{1, 2, 3}));
    EXPECT_EQ(css_background_colour("none"), std::nullopt);
}

TEST(ElementColours, TextAndBackgrounds) {
    EXPECT_EQ(element_char_flags("span", style("color: #C00000")),
              (RunFlags{.colour = ImportColour{192, 0, 0}}));
    EXPECT_EQ(element_char_flags("font", Attrs{{"color", "FF0000"}}),
              (RunFlags{.colour = ImportColour{255, 0, 0}}));
    EXPECT_EQ(element_char_flags("font", Attrs{{"color", "red"}, {"style", "color: blue"}}),
              (RunFlags{.colour = ImportColour{0, 0, 255}}));
    EXPECT_EQ(element_char_flags("font", Attrs{{"color", "red"}, {"style", "color: bad"}}),
              (RunFlags{.colour = ImportColour{255, 0, 0}}));
    EXPECT_FALSE(element_char_flags("span", style("color: currentColor")));
    EXPECT_EQ(element_background(Attrs{{"bgcolor", "#d9d9d9"}}), (ImportColour{217, 217, 217}));
    EXPECT_EQ(element_background(Attrs{{"bgcolor", "#d9d9d9"}, {"style", "background: #eee"}}),
              (ImportColour{238, 238, 238}));
    EXPECT_EQ(element_background(style("background-color: transparent; background: teal")),
              (ImportColour{0, 128, 128}));
    EXPECT_EQ(element_background(Attrs{}), std::nullopt);
}

TEST(ElementAlign, StyleThenAttribute) {
    EXPECT_EQ(element_align(Attrs{{"align", " center"}}), ImportAlign::Start);
    EXPECT_EQ(element_align(Attrs{{"align", "CENTER"}}), ImportAlign::Center);
    EXPECT_EQ(element_align(style("text-align:  CENTER ")), ImportAlign::Center);
    EXPECT_EQ(element_align(Attrs{{"style", "text-align: end"}, {"align", "center"}}), ImportAlign::Right);
    EXPECT_EQ(element_align(Attrs{{"align", "middle"}}), ImportAlign::Center);
    EXPECT_EQ(element_align(Attrs{{"align", "justify"}}), ImportAlign::Justify);
    EXPECT_EQ(element_align(Attrs{{"align", ""}}), ImportAlign::Start);
    EXPECT_FALSE(element_align(Attrs{}));
}

TEST(PictureLength, AttributeThenStyle) {
    EXPECT_EQ(picture_length(Attrs{{"width", "120px"}}, "width"), 120.0f);
    EXPECT_EQ(picture_length(Attrs{{"width", " 10pxpx "}}, "width"), 10.0f);
    EXPECT_FALSE(picture_length(Attrs{{"width", "120 px"}}, "width"));
    EXPECT_EQ(picture_length(Attrs{{"width", "120 px"}, {"style", "width: 80px"}}, "width"), 80.0f);
    EXPECT_FALSE(picture_length(Attrs{{"width", "inf"}, {"style", "width: 80px"}}, "width"));
    EXPECT_EQ(picture_length(style("width: 120 px"), "width"), 120.0f);
    EXPECT_EQ(picture_length(Attrs{{"height", "-2.5e1"}}, "height"), -25.0f);
    EXPECT_EQ(picture_length(Attrs{{"width", "+7"}}, "width"), 7.0f);
    EXPECT_FALSE(picture_length(Attrs{{"width", "50%"}}, "width"));
    EXPECT_FALSE(picture_length(Attrs{{"width", "2cm"}}, "width"));
    EXPECT_FALSE(picture_length(style("width: nan"), "width"));
    EXPECT_EQ(picture_length(Attrs{{"width", "1e-60"}}, "width"), 0.0f);
    EXPECT_FALSE(picture_length(Attrs{{"width", "1e60"}}, "width"));
}

}  // namespace
}  // namespace docimport
