#include <gtest/gtest.h>

#include <vector>

#include "canvas/snapping.hpp"

namespace canvas {
namespace {

namespace model = layout::model;

model::Document snap_document() {
    model::Document doc;
    doc.setup.width = 200;
    doc.setup.height = 300;
    doc.setup.facing = true;
    doc.setup.margins = {.top = 10, .bottom = 20, .inside = 30, .outside = 15};
    doc.setup.columns = 1;
    model::Item item;
    item.id = 9;
    item.kind = model::Shape{model::Rectangle{}};
    item.bounds = {40, 50, 60, 90};
    model::Page page;
    page.guides = {{.at = 77, .vertical = true}, {.at = 88, .vertical = false}};
    page.items = std::vector<model::Item>{item};
    doc.pages.push_back(page);
    doc.pages.push_back(model::Page{});
    return doc;
}

TEST(PageSnapLines, OrderAndMarginsByParity) {
    const model::Document doc = snap_document();
    const SnapLines right_page = page_snap_lines(doc, 0, {});
    EXPECT_EQ(right_page.xs, (std::vector<double>{0, 100, 200, 30, 185, 30, 185, 77, 40, 50, 60}));
    EXPECT_EQ(right_page.ys, (std::vector<double>{0, 150, 300, 10, 280, 88, 50, 70, 90}));
    const SnapLines left_page = page_snap_lines(doc, 1, {});
    EXPECT_EQ(left_page.xs, (std::vector<double>{0, 100, 200, 15, 170, 15, 170}));
    const model::Id nine = 9;
    EXPECT_EQ(page_snap_lines(doc, 0, {&nine, 1}).xs.size(), 8u);
    // Beyond the page list: the setup's size and columns, no guides or items.
    EXPECT_EQ(page_snap_lines(doc, 5, {}).ys, (std::vector<double>{0, 150, 300, 10, 280}));
}

TEST(PageSnapLines, OversizedRightMarginMeetsTheLeft) {
    model::Document doc = snap_document();
    doc.setup.facing = false;
    doc.setup.margins.outside = 500;
    const SnapLines lines = page_snap_lines(doc, 1, {});
    EXPECT_EQ(lines.xs[3], 30);
    EXPECT_EQ(lines.xs[4], 30);
}

TEST(SnapToLines, NearestWithinToleranceFirstOnTies) {
    const SnapLines lines{{0, 10, 20, 14}, {5}};
    struct Case {
        std::vector<double> xs;
        std::vector<double> ys;
        double tol;
        geometry::Point expected;
    };
    const Case cases[] = {
        {{12}, {5}, 3, {-2, 0}},        // 10 and 14 are equally near: the first in the list
        {{16}, {9}, 3, {-2, 0}},        // y out of reach: x snaps alone
        {{16}, {8}, 3, {-2, -3}},       // the tolerance is inclusive
        {{3, 13, 23}, {5}, 3, {1, 0}},  // centre probe 13 to 14 is nearer than the edges' 3
        {{7, 17, 27},
         {5},
         3,
         {3, 0}},  // 17 is 3 from 20 and from 14, no nearer than 7 to 10: the first stays
        {{30, 40, 50}, {50}, 3, {0, 0}},
    };
    for (const Case& c : cases) {
        const geometry::Point d = snap_to_lines(c.xs, c.ys, lines, c.tol);
        EXPECT_EQ(d.x, c.expected.x) << c.xs[0];
        EXPECT_EQ(d.y, c.expected.y) << c.xs[0];
    }
}

}  // namespace
}  // namespace canvas
