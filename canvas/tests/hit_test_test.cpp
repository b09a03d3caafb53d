#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "canvas/hit_test.hpp"

namespace canvas {
namespace {

namespace model = layout::model;

model::Item rect_item(model::Id id, model::Rect bounds, model::Id layer = 0) {
    model::Item item;
    item.id = id;
    item.layer = layer;
    item.kind = model::Shape{model::Rectangle{}};
    item.bounds = bounds;
    return item;
}

model::Item line_item(model::Id id, model::Rect ends) {
    model::Item item = rect_item(id, ends);
    item.kind = model::Shape{model::Line{}};
    return item;
}

TEST(PageAtPoint, InsideThenNearest) {
    // Facing pages side by side, then one below with a negative height.
    const std::vector<PagePlacement> placements = {
        {0, 0, 100, 200, 0, 0}, {100, 0, 100, 200, 1, 1}, {0, 500, 100, -100, 2, 2}};
    struct Case {
        double x, y;
        std::uint64_t page;
    };
    const Case cases[] = {
        {0, 0, 0},     {99.9, 10, 0}, {100, 10, 1},   // the shared edge belongs to the page to the right
        {200, 10, 1},  {50, 200, 0},  {150, 200, 1},  // right and bottom edges fall back to the nearest
        {50, 450, 2},  {50, 400, 2},  {50, 300, 0},   // normalised height; equal distance: the first wins
        {-50, -50, 0}, {1000, 10, 1},
    };
    for (const Case& c : cases) {
        const auto hit = page_at_point(placements, c.x, c.y);
        ASSERT_TRUE(hit) << c.x << "," << c.y;
        EXPECT_EQ(hit->page_index, c.page) << c.x << "," << c.y;
    }
    EXPECT_FALSE(page_at_point({}, 0, 0));
    const std::vector<PagePlacement> one = {{0, 0, 10, 10, 7, 0}};
    EXPECT_EQ(page_at_point(one, 1e9, std::nan(""))->page_index, 7u);
}

TEST(InvertTransform, ThresholdAndInverse) {
    EXPECT_FALSE(invert_transform({1e-6, 0, 0, 1e-6, 0, 0}));  // det 1e-12 exactly is singular
    EXPECT_FALSE(invert_transform({std::nan(""), 0, 0, 1, 0, 0}));
    EXPECT_FALSE(invert_transform({0, 0, 0, 0, 5, 5}));
    EXPECT_TRUE(invert_transform({2e-6, 0, 0, 1e-6, 0, 0}));
    const geometry::Affine t{2, 1, -1, 3, 10, -4};
    const auto inv = invert_transform(t);
    ASSERT_TRUE(inv);
    const geometry::Point p = inv->apply(t.apply(geometry::Point{3.5, -2}));
    EXPECT_NEAR(p.x, 3.5, 1e-12);
    EXPECT_NEAR(p.y, -2, 1e-12);
}

TEST(ItemHitTest, BoxesLinesAndSingularItems) {
    model::Item box = rect_item(1, {10, 10, 20, 20});
    model::Item turned = box;
    turned.bounds = {0, 0, 10, 10};
    turned.transform = geometry::Affine::translate(50, 50) * geometry::Affine::rotate(std::numbers::pi / 4);
    model::Item flat = box;
    flat.transform = geometry::Affine::scale(0, 1);
    const model::Item line = line_item(2, {0, 0, 100, 100});
    const model::Item dot = line_item(3, {5, 5, 5, 5});
    struct Case {
        const model::Item* item;
        double x, y, tol;
        bool hit;
    };
    const Case cases[] = {
        {&box, 10, 10, 0, true},     {&box, 20, 15, 0, false},
        {&box, 8, 15, 2, true},      {&box, 22, 15, 2, false},
        {&box, 21.9, 21.9, 2, true}, {&turned, 50, 55, 0, true},  // inside the turned square
        {&turned, 55, 51, 0, false},                              // inside its axis box only
        {&flat, 10, 15, 100, false}, {&line, 50, 50, 0.1, true},
        {&line, 52, 48, 2, false},   {&line, 90, 10, 5, false},
        {&line, 103, 103, 5, true},  {&dot, 7, 5, 2, true},
        {&dot, 7.1, 5, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(item_hit_test(*c.item, c.x, c.y, c.tol), c.hit) << c.item->id << " " << c.x << "," << c.y;
}

TEST(PageItemsTopmostFirst, LayersVisibilityAndTemplates) {
    model::Document doc;
    const auto layer = [](model::Id id, bool visible, bool locked) {
        model::Layer l;
        l.id = id;
        l.visible = visible;
        l.locked = locked;
        return l;
    };
    doc.layers = {layer(100, true, false), layer(101, false, false), layer(102, true, true),
                  layer(103, true, false)};
    model::Master master;
    master.id = 50;
    master.right.items = std::vector<model::Item>{rect_item(60, {0, 0, 5, 5}, 100)};
    doc.masters.push_back(master);
    model::Item hidden = rect_item(4, {0, 0, 5, 5}, 100);
    hidden.hidden = true;
    model::Item locked = rect_item(5, {0, 0, 5, 5}, 100);
    locked.locked = true;
    model::Page page;
    page.master = 50;
    page.items = std::vector<model::Item>{rect_item(1, {0, 0, 5, 5}, 103),
                                          rect_item(2, {0, 0, 5, 5}, 100),
                                          rect_item(3, {0, 0, 5, 5}, 101),
                                          rect_item(6, {0, 0, 5, 5}, 102),
                                          hidden,
                                          locked,
                                          rect_item(7, {0, 0, 5, 5}, 999)};
    doc.pages.push_back(page);

    const auto ids = [](const std::vector<const model::Item*>& items) {
        std::vector<model::Id> out;
        for (const auto* item : items) out.push_back(item->id);
        return out;
    };
    // Unknown layers sort last, so item 7 is on top; then the front layer, then the back layer's items.
    EXPECT_EQ(ids(page_items_topmost_first(doc, 0, false)), (std::vector<model::Id>{7, 1, 2}));
    EXPECT_EQ(ids(page_items_topmost_first(doc, 0, true)), (std::vector<model::Id>{7, 1, 2, 60}));
    EXPECT_TRUE(page_items_topmost_first(doc, 3, true).empty());
}

}  // namespace
}  // namespace canvas
