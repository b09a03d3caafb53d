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

// The page a plain pass over every placement finds: the first holding the point, else the first of the
// nearest, a NaN distance last.
std::optional<std::uint64_t> plain_page_at(const std::vector<PagePlacement>& placements, double x, double y) {
    const auto span = [](double start, double length) {
        return std::pair{std::min(start, start + length), std::max(start, start + length)};
    };
    const auto off = [](std::pair<double, double> s, double v) {
        return std::max({s.first - v, 0.0, v - s.second});
    };
    for (const PagePlacement& p : placements) {
        const auto [x0, x1] = span(p.x, p.width);
        const auto [y0, y1] = span(p.y, p.height);
        if (x0 <= x && x < x1 && y0 <= y && y < y1) return p.page_index;
    }
    const PagePlacement* best = nullptr;
    double best_distance = 0;
    for (const PagePlacement& p : placements) {
        const double d = std::hypot(off(span(p.x, p.width), x), off(span(p.y, p.height), y));
        if (best == nullptr || std::strong_order(d, best_distance) < 0) best = &p, best_distance = d;
    }
    if (best == nullptr) return std::nullopt;
    return best->page_index;
}

TEST(PageAtPoint, ABookOfSpreadsFindsThePageAPlainPassFinds) {
    // 301 facing pages of two sizes in rows 48 apart, so that the placements fill several chunks; then
    // the same with a NaN size among them, and with one of them far off to the right.
    std::vector<PagePlacement> book;
    double y = 0;
    book.push_back({0, 0, 400, 600, 0, 0});
    for (std::uint64_t spread = 1; 2 * spread - 1 < 301; ++spread) {
        y += 648;
        const double wide = spread % 7 == 0 ? 500 : 400;
        book.push_back({-wide, y, wide, 600, 2 * spread - 1, spread});
        if (2 * spread < 301)
            book.push_back({0, y, 400, spread % 5 == 0 ? 700.0 : 600.0, 2 * spread, spread});
    }
    ASSERT_GT(layout::scene::PagePlacements(book).list().chunk_count(), 3u);
    std::vector<PagePlacement> with_nan = book;
    with_nan[200].height = std::nan("");
    std::vector<PagePlacement> with_stray = book;
    with_stray[150].x = 5000;
    const double row_of_100 = book[100].y;
    struct Point {
        double x, y;
    };
    const Point points[] = {
        {0, 0},
        {-0.001, 0},
        {399.999, 599.999},
        {400, 10},
        {-400, row_of_100},
        {-500, 648 * 7},
        {-500.5, 648 * 7},
        {0, row_of_100},
        {0, row_of_100 - 1},
        {0, row_of_100 - 24},
        {0, row_of_100 - 24.0001},
        {200, row_of_100 + 650},
        {-3000, row_of_100 + 300},
        {3000, row_of_100 + 300},
        {100, -1e6},
        {100, 1e7},
        {-1e9, -1e9},
        {5200, book[150].y},
        {5000, book[150].y + 599.5},
        {200, book[200].y + 10},
        {std::nan(""), 10},
        {10, std::nan("")},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto* placements : {&book, &with_nan, &with_stray}) {
        const layout::scene::PagePlacements chunked(*placements);
        for (const Point& p : points) {
            const auto hit = page_at_point(chunked, p.x, p.y);
            const auto plain = plain_page_at(*placements, p.x, p.y);
            ASSERT_EQ(hit.has_value(), plain.has_value());
            EXPECT_EQ(hit->page_index, *plain) << p.x << "," << p.y;
        }
        // Every tenth of a row's height down the whole book, across and beside the spreads.
        for (double py = -700; py < y + 1400; py += 64.8)
            for (const double px : {-600.0, -400.0, -1.0, 0.0, 399.0, 400.0, 650.0})
                EXPECT_EQ(page_at_point(chunked, px, py)->page_index, *plain_page_at(*placements, px, py))
                    << px << "," << py;
    }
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
