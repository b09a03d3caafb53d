#include <gtest/gtest.h>

#include <vector>

#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/commands/arrangement.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::commands {
namespace {

using layout::model::Item;

Item box(Id id, double x0, double x1) {
    Item item;
    item.id = id;
    item.kind = layout::model::Shape{layout::model::Rectangle{}};
    item.bounds = {x0, 0, x1, 10};
    return item;
}

Document page_of(std::vector<Item> items) {
    Document d;
    d.pages.resize(1);
    d.pages.make_mut(0).items = layout::model::ItemList(std::move(items));
    return d;
}

std::vector<Id> order(const Document& d) {
    std::vector<Id> ids;
    for (const Item& i : d.pages[0].items.get()) ids.push_back(i.id);
    return ids;
}

const Item& item(const Document& d, Id id) {
    return *find_document_item(d, id);
}

TEST(Arrangement, DistributeSpacesEvenlyAndLeavesTwoAlone) {
    Document d = page_of({box(1, 0, 10), box(2, 50, 70), box(3, 170, 200)});
    const std::vector<Id> ids = {3, 1, 2};
    distribute_items(d, ids, true);
    EXPECT_EQ(item(d, 1).bounds.x0, 0);
    EXPECT_EQ(item(d, 2).bounds.x0, 80);
    EXPECT_EQ(item(d, 3).bounds.x0, 170);

    Document two = page_of({box(1, 0, 10), box(2, 50, 70)});
    const Document before = two;
    const std::vector<Id> pair = {1, 2};
    distribute_items(two, pair, true);
    EXPECT_EQ(two, before);
}

TEST(Arrangement, AlignToUnionOrPage) {
    Document d = page_of({box(1, 10, 20), box(2, 100, 140)});
    const std::vector<Id> ids = {1, 2};
    align_items(d, ids, AlignKind::Left, std::nullopt);
    EXPECT_EQ(item(d, 2).bounds.x0, 10);
    const std::vector<Id> one = {2};
    align_items(d, one, AlignKind::Right, layout::model::Rect{0, 0, 595, 842});
    EXPECT_EQ(item(d, 2).bounds.x1, 595);
}

TEST(Arrangement, FlipAndTurnAboutTheFrameCentre) {
    Document d = page_of({box(1, 20, 60)});
    const std::vector<Id> ids = {1};
    flip_items(d, ids, true);
    EXPECT_EQ(item(d, 1).transform, (geometry::Affine{-1, 0, 0, 1, 80, 0}));

    Document twice = page_of({box(1, 20, 60)});
    Document half = twice;
    rotate_items(twice, ids, -90);
    rotate_items(twice, ids, -90);
    rotate_items(half, ids, 180);
    const geometry::Affine a = item(twice, 1).transform;
    const geometry::Affine b = item(half, 1).transform;
    for (auto [x, y] : {std::pair{a.a, b.a}, {a.b, b.b}, {a.c, b.c}, {a.d, b.d}, {a.e, b.e}, {a.f, b.f}})
        EXPECT_NEAR(x, y, 1e-9);
    const geometry::Point centre = a.apply(item(twice, 1).bounds.center());
    EXPECT_NEAR(centre.x, 40, 1e-9);
    EXPECT_NEAR(centre.y, 5, 1e-9);
}

TEST(Arrangement, StackingCases) {
    struct Case {
        Id selected;
        ArrangeMode mode;
        std::int64_t step;
        std::vector<Id> expected;
    };
    const Case cases[] = {
        {1, ArrangeMode::ByStep, 1, {2, 1, 3}},
        {1, ArrangeMode::ToFront, 0, {2, 3, 1}},
        {3, ArrangeMode::ByStep, -1, {1, 3, 2}},
        {3, ArrangeMode::ToBack, 0, {3, 1, 2}},
    };
    for (const Case& c : cases) {
        Document d = page_of({box(1, 0, 1), box(2, 0, 1), box(3, 0, 1)});
        const std::vector<Id> ids = {c.selected};
        arrange_items(d, ids, c.mode, c.step);
        EXPECT_EQ(order(d), c.expected) << c.selected << " " << static_cast<int>(c.mode);
    }
}

TEST(Arrangement, GroupChildIsNotRestacked) {
    Item group = box(5, 0, 1);
    group.kind = layout::model::Group{{box(6, 0, 1), box(7, 0, 1)}};
    Document d = page_of({box(1, 0, 1), group});
    const Document before = d;
    const std::vector<Id> ids = {6};
    arrange_items(d, ids, ArrangeMode::ToFront, 0);
    EXPECT_EQ(d, before);
}

}  // namespace
}  // namespace quirel_app::editor::commands
