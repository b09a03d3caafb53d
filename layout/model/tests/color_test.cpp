#include "layout/model/color.hpp"
#include "layout/model/swatch_label.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace layout::model {
namespace {

Color cmyk(float c, float m, float y, float k) {
    return Process{Cmyk{c, m, y, k}};
}

TEST(Color, EqualityFollowsKindModelAndComponents) {
    struct Case {
        const char* name;
        Color a;
        Color b;
        bool equal;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {"same rgb", Process{Rgb{0.1f, 0.2f, 0.3f}}, Process{Rgb{0.1f, 0.2f, 0.3f}}, true},
        {"rgb vs cmyk", Process{Rgb{0, 0, 0}}, cmyk(0, 0, 0, 0), false},
        {"gray nan", Process{Gray{nan}}, Process{Gray{nan}}, false},
        {"zero and minus zero", Process{Gray{0.0f}}, Process{Gray{-0.0f}}, true},
        {"spot alternates differ in model", Spot{"Gold", 1.0f, Process{Rgb{}}},
         Spot{"Gold", 1.0f, Process{Gray{}}}, false},
        {"spot names differ", Spot{"Gold", 1.0f, Process{Gray{}}}, Spot{"gold", 1.0f, Process{Gray{}}},
         false},
        {"process vs spot", cmyk(0, 0, 0, 1), Spot{"Black", 1.0f, Process{Cmyk{0, 0, 0, 1}}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(eq_color(c.a, c.b), c.equal) << c.name;
}

TEST(Color, SwatchReferenceNeverEqualsInlineColour) {
    const Paint by_swatch = Solid{SwatchRef{1}, 1.0f};
    const Paint inline_black = Solid{cmyk(0, 0, 0, 1), 1.0f};
    EXPECT_NE(by_swatch, inline_black);
    EXPECT_EQ((Paint{Gradient{GradientKind::Linear, 0.0f, {}}}),
              (Paint{Gradient{GradientKind::Linear, 0.0f, {}}}));
}

TEST(Color, ResolvesSwatchReferencesBookFirstThenGroups) {
    SwatchBook book;
    book.swatches.push_back(Swatch{1, "Book", cmyk(1, 0, 0, 0), false, false});
    book.groups.push_back(SwatchGroup{"first", {Swatch{2, "G1", cmyk(0, 1, 0, 0), false, false}}});
    book.groups.push_back(SwatchGroup{"second",
                                      {Swatch{1, "Shadowed", cmyk(0, 0, 1, 0), false, false},
                                       Swatch{3, "G2", cmyk(0, 0, 0, 0.5f), false, false}}});
    EXPECT_EQ(resolve_swatch_color(book, SwatchRef{3}), cmyk(0, 0, 0, 0.5f));
    EXPECT_EQ(resolve_swatch_color(book, SwatchRef{1}), cmyk(1, 0, 0, 0));
    EXPECT_EQ(resolve_swatch_color(book, SwatchRef{99}), cmyk(0, 0, 0, 1));
    const Color spot = Spot{"Gold", 0.5f, Process{Gray{0.2f}}};
    EXPECT_EQ(resolve_swatch_color(book, spot), spot);
    EXPECT_EQ(find_swatch_by_id(book, 2)->name, "G1");
    EXPECT_EQ(find_swatch_by_id(book, 42), nullptr);
}

TEST(Color, NextSwatchIdPassesEveryIdInUse) {
    SwatchBook book;
    EXPECT_EQ(next_swatch_id(book), 0u);
    EXPECT_EQ(book.next_id, 1u);
    book.groups.push_back(SwatchGroup{"g", {Swatch{7, "x", cmyk(0, 0, 0, 0), false, false}}});
    EXPECT_EQ(next_swatch_id(book), 8u);
    book.next_id = 20;
    EXPECT_EQ(next_swatch_id(book), 20u);
    EXPECT_EQ(book.next_id, 21u);
}

TEST(Color, KeysTellZeroFromMinusZeroButNotNanFromNan) {
    const float nan = std::nanf("");
    EXPECT_EQ(color_key(cmyk(0, 0, 0, 1)), color_key(cmyk(0, 0, 0, 1)));
    EXPECT_NE(color_key(cmyk(0, 0, 0, 1)), color_key(Process{Gray{0}}));
    EXPECT_NE(color_key(Process{Gray{0.0f}}), color_key(Process{Gray{-0.0f}}));
    EXPECT_EQ(color_key(Process{Gray{nan}}), color_key(Process{Gray{-nan}}));
    EXPECT_EQ(color_key(Process{Rgb{1.0f, 0.5f, 0.1f}}), "Process(Rgb { r: 1.0, g: 0.5, b: 0.1 })");
    EXPECT_EQ(color_key(Spot{"Say \"hi\"\\", 1.0f, Process{Gray{0.25f}}}),
              "Spot(Spot { name: \"Say \\\"hi\\\"\\\\\", tint: 1.0, alternate: Gray { v: 0.25 } })");
}

TEST(Color, AnUnnamedSwatchIsListedByItsValues) {
    struct Case {
        Swatch swatch;
        const char* label;
    };
    const Case cases[] = {
        {{1, "Accent", cmyk(0, 1, 1, 0)}, "Accent"},
        {{2, "", cmyk(0.11f, 0.95f, 1, 0.02f)}, "C=11 M=95 Y=100 K=2"},
        {{3, "", Process{Rgb{1, 128 / 255.0f, 0}}}, "R=255 G=128 B=0"},
        {{4, "", Process{Lab{52.4f, -3, 70}}}, "L=52 a=-3 b=70"},
        {{5, "", Spot{"Varnish", 1, Cmyk{0, 0, 0, 0.1f}}}, "Varnish"},
        {{6, "", Spot{"", 1, Cmyk{0, 0, 0, 0.1f}}}, "C=0 M=0 Y=0 K=10"},
    };
    for (const Case& c : cases) EXPECT_EQ(swatch_label(c.swatch), c.label) << c.swatch.id;
}

}  // namespace
}  // namespace layout::model
