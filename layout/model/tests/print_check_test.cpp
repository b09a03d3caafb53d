#include "layout/model/print_check.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace layout::model {
namespace {

SwatchBook book_with_red_in_a_group() {
    SwatchBook book;
    book.swatches.push_back(Swatch{1, "Cyan", Process{Cmyk{1, 0, 0, 0}}, false, false});
    SwatchGroup group;
    group.swatches.push_back(Swatch{7, "Red", Process{Rgb{1, 0, 0}}, false, false});
    book.groups.push_back(group);
    return book;
}

TEST(PaintColors, ResolvesEachKindOfPaint) {
    const SwatchBook book = book_with_red_in_a_group();
    EXPECT_TRUE(paint_colors(NoPaint{}, book).empty());

    const std::vector<PaintColor> solid = paint_colors(Solid{SwatchRef{1}, 0.3f}, book);
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_EQ(solid[0], (Color{Process{Cmyk{1, 0, 0, 0}}}));  // the tint is not applied

    Gradient gradient;
    gradient.stops = {{0.0f, SwatchRef{7}}, {0.5f, Color{Process{Gray{0.5f}}}}, {1.0f, SwatchRef{7}}};
    const std::vector<PaintColor> stops = paint_colors(gradient, book);
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[0], (Color{Process{Rgb{1, 0, 0}}}));
    EXPECT_EQ(stops[1], (Color{Process{Gray{0.5f}}}));
    EXPECT_EQ(stops[2], stops[0]);
}

TEST(PaintColors, DeletedSwatchGivesBlack) {
    const std::vector<PaintColor> colors =
        paint_colors(Solid{SwatchRef{99}, 1.0f}, book_with_red_in_a_group());
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_EQ(colors[0], (Color{Process{Cmyk{0, 0, 0, 1}}}));
}

struct Finding {
    std::string name;
    bool warning;
    std::optional<std::uint64_t> page;
};

std::vector<std::string> sorted_names(std::vector<Finding> findings) {
    sort_print_findings(findings, [](const Finding& f) { return PrintFindingOrder{f.warning, f.page}; });
    std::vector<std::string> out;
    for (const Finding& f : findings) out.push_back(f.name);
    return out;
}

TEST(SortPrintFindings, WarningsFirstThenUnpagedThenByPage) {
    EXPECT_EQ(sorted_names(
                  {{"hint p2", false, 2}, {"warn p5", true, 5}, {"warn", true, {}}, {"hint p1", false, 1}}),
              (std::vector<std::string>{"warn", "warn p5", "hint p1", "hint p2"}));
}

TEST(SortPrintFindings, EqualKeysKeepTheirOrderInLongLists) {
    std::vector<Finding> findings;
    for (int i = 0; i < 30; ++i) {
        findings.push_back({std::to_string(i), i % 3 == 0, static_cast<std::uint64_t>(i % 2)});
    }
    const std::vector<std::string> names = sorted_names(findings);
    std::vector<std::string> expected;
    for (bool warning : {true, false}) {
        for (int page : {0, 1}) {
            for (int i = 0; i < 30; ++i) {
                if ((i % 3 == 0) == warning && i % 2 == page) expected.push_back(std::to_string(i));
            }
        }
    }
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace layout::model
