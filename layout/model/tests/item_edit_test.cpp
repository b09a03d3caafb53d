#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/tests/builders.hpp"

namespace layout::model {
namespace {

using namespace fixtures;
using geometry::Affine;
using geometry::ClosePath;
using geometry::CurveTo;
using geometry::LineTo;
using geometry::MoveTo;

Item box(Id id, Rect bounds) {
    Item item = shape(id);
    item.bounds = bounds;
    return item;
}

Item line(Id id, Rect bounds) {
    Item item = box(id, bounds);
    item.kind = Shape{Line{}};
    return item;
}

Item free_path(Id id, geometry::Path elements) {
    Item item = shape(id);
    item.bounds = *geometry::path_bounds(elements);
    item.kind = Shape{Path{std::move(elements)}};
    return item;
}

Document doc_with(std::vector<Item> items) {
    Document doc;
    doc.pages.push_back(page_of(std::move(items)));
    doc.next_id = 100;
    return doc;
}

const Item& at(const Document& doc, Id id) {
    const Item* item = find_item(*doc.pages[0].items, id);
    EXPECT_NE(item, nullptr);
    return *item;
}

const geometry::Path& path_of(const Item& item) {
    return std::get<Path>(std::get<Shape>(item.kind)).elements;
}

TEST(MoveItems, ClampsTheUnionToTheWorldLimit) {
    Document doc = doc_with({box(1, {0, 0, 249990, 10}), box(2, {100, 100, 200, 200})});
    const std::vector<Id> ids{1, 2};
    move_items(doc, ids, 100, 5);
    EXPECT_EQ(at(doc, 1).bounds, (Rect{10, 5, 250000, 15}));
    // Both moved by the same clamped offset, so their distance stays.
    EXPECT_EQ(at(doc, 2).bounds, (Rect{110, 105, 210, 205}));
}

TEST(MoveItems, TransformedItemsMoveTheirTranslationAndGroupsTheirBounds) {
    Item rotated = picture(1, std::nullopt);
    rotated.bounds = {0, 0, 10, 10};
    rotated.transform = Affine::rotate(0.5);
    Item plain = free_path(3, {MoveTo{{0, 0}}, LineTo{{10, 0}}});
    Item turned_child = box(4, {0, 0, 5, 5});
    turned_child.transform = Affine::translate(1, 1);
    Item g = group(2, {plain, turned_child});
    g.bounds = {0, 0, 10, 6};
    Document doc = doc_with({rotated, g});

    const std::vector<Id> ids{1, 2};
    move_items(doc, ids, 3, 4);
    const Item& moved = at(doc, 1);
    EXPECT_EQ(moved.bounds, (Rect{0, 0, 10, 10}));
    EXPECT_DOUBLE_EQ(moved.transform.e, rotated.transform.e + 3);
    EXPECT_DOUBLE_EQ(moved.transform.f, rotated.transform.f + 4);
    EXPECT_EQ(at(doc, 2).bounds, (Rect{3, 4, 13, 10}));
    EXPECT_EQ(at(doc, 3).bounds, (Rect{3, 4, 13, 4}));
    EXPECT_EQ(path_of(at(doc, 3)), (geometry::Path{MoveTo{{3, 4}}, LineTo{{13, 4}}}));
    EXPECT_EQ(at(doc, 4).bounds, (Rect{0, 0, 5, 5}));
    EXPECT_EQ(at(doc, 4).transform, Affine::translate(4, 5));
}

TEST(MoveItems, RefusesOffsetsThatCannotKeepTheItemsInside) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Item> items;
        double dx, dy;
        Rect expected;  // of item 1
    };
    const std::vector<Case> cases = {
        {"union wider than the world moves 0 on that axis",
         {box(1, {-250000, 0, 10, 10}), box(2, {0, 0, 250000.5, 10})},
         50,
         7,
         {-250000, 7, 10, 17}},
        {"not-a-number offset", {box(1, {0, 0, 10, 10})}, nan, 7, {0, 7, 10, 17}},
        {"infinite offset",
         {box(1, {0, 0, 10, 10})},
         std::numeric_limits<double>::infinity(),
         0,
         {0, 0, 10, 10}},
        {"missing id", {box(5, {0, 0, 10, 10})}, 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc = doc_with(c.items);
        const std::vector<Id> ids{1, 2};
        move_items(doc, ids, c.dx, c.dy);
        if (const Item* item = find_item(*doc.pages[0].items, 1)) {
            EXPECT_EQ(item->bounds, c.expected);
        }
    }
}

TEST(MoveItems, DetachesOnlyTheListsThatChange) {
    Document doc = doc_with({box(1, {0, 0, 10, 10})});
    doc.pages.push_back(page_of({box(2, {0, 0, 10, 10})}));
    const Document before = clone_document(doc);
    const std::vector<Id> ids{2};
    move_items(doc, ids, 1, 1);
    EXPECT_TRUE(doc.pages[0].items.shares_with(before.pages[0].items));
    EXPECT_FALSE(doc.pages[1].items.shares_with(before.pages[1].items));
}

TEST(SetItemBounds, ScalesOrSetsDirectlyByKind) {
    struct Case {
        const char* name;
        Item item;
        Rect requested;
        Rect expected;
    };
    const std::vector<Case> cases = {
        {"corners in the wrong order are normalised",
         box(1, {0, 0, 10, 10}),
         {30, 40, 20, 20},
         {20, 20, 30, 40}},
        {"a width of 0.4 leaves a rectangle", box(1, {0, 0, 10, 10}), {0, 0, 0.4, 10}, {0, 0, 10, 10}},
        {"a width of 0.4 sets a line directly", line(1, {0, 0, 10, 10}), {0, 0, 0.4, 10}, {0, 0, 0.4, 10}},
        {"a flat line takes the bounds directly", line(1, {0, 5, 10, 5}), {0, 0, 20, 30}, {0, 0, 20, 30}},
        {"corners are clamped to the world", box(1, {0, 0, 10, 10}), {0, 0, 300000, 10}, {0, 0, 250000, 10}},
        {"not-a-number corners are refused",
         box(1, {0, 0, 10, 10}),
         {std::nan(""), 0, std::nan(""), 10},
         {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc = doc_with({c.item});
        set_item_bounds(doc, 1, c.requested);
        EXPECT_EQ(at(doc, 1).bounds, c.expected);
    }
}

TEST(SetItemBounds, ScalesAGroupsChildrenAndPathsButNotTheirTransforms) {
    Item child = free_path(2, {MoveTo{{0, 0}}, LineTo{{10, 10}}});
    Item turned = box(3, {0, 0, 10, 10});
    turned.transform = Affine::rotate(1.0);
    Item g = group(1, {child, turned});
    g.bounds = {0, 0, 10, 10};
    Document doc = doc_with({g});
    set_item_bounds(doc, 1, {0, 0, 20, 30});
    EXPECT_EQ(at(doc, 1).bounds, (Rect{0, 0, 20, 30}));
    EXPECT_EQ(path_of(at(doc, 2)), (geometry::Path{MoveTo{{0, 0}}, LineTo{{20, 30}}}));
    EXPECT_EQ(at(doc, 3).bounds, (Rect{0, 0, 20, 30}));
    EXPECT_EQ(at(doc, 3).transform, Affine::rotate(1.0));
}

TEST(SetItemSize, KeepsSizesBetweenOneAndTheWorldLimit) {
    struct Case {
        double size;
        bool width;
        Rect expected;
    };
    for (const Case& c : std::vector<Case>{{0, true, {100, 0, 101, 10}},
                                           {1e9, true, {100, 0, 250000, 10}},
                                           {50, false, {100, 0, 110, 50}},
                                           {std::nan(""), true, {100, 0, 110, 10}}}) {
        Document doc = doc_with({box(1, {100, 0, 110, 10})});
        set_item_size(doc, 1, c.width, c.size);
        EXPECT_EQ(at(doc, 1).bounds, c.expected) << c.size;
    }
}

TEST(SetItemSize, ScalesATransformedItemAboutItsExtentsCorner) {
    Item item = box(1, {0, 0, 10, 20});
    item.transform = Affine::translate(5, 5);
    Document doc = doc_with({item});
    set_item_size(doc, 1, true, 40);
    const Item& sized = at(doc, 1);
    EXPECT_EQ(sized.bounds, (Rect{0, 0, 10, 20}));
    EXPECT_EQ(item_extent(sized), (Rect{5, 5, 45, 25}));
}

TEST(EditItems, ComposesOntoLeavesAndRefreshesGroupBounds) {
    Item a = box(2, {0, 0, 10, 10});
    Item b = box(3, {20, 0, 30, 10});
    Item g = group(1, {a, b});
    g.bounds = {0, 0, 30, 10};
    Document doc = doc_with({g});
    const std::vector<Id> ids{1};
    edit_items(doc, ids, Affine::scale(2, 3));
    EXPECT_EQ(at(doc, 1).transform, Affine::identity());
    EXPECT_EQ(at(doc, 2).transform, Affine::scale(2, 3));
    EXPECT_EQ(at(doc, 1).bounds, (Rect{0, 0, 60, 30}));
}

TEST(ItemExtent, SkipsNotANumberCorners) {
    Item item = box(1, {0, 0, 10, 10});
    EXPECT_EQ(item_extent(item), item.bounds);
    item.transform = Affine{std::nan(""), 0, 0, 1, 0, 0};
    const Rect e = item_extent(item);
    // Every x is NaN; the y of the corners still counts.
    EXPECT_TRUE(std::isnan(e.x0));
    EXPECT_EQ(e.y0, 0);
    EXPECT_EQ(e.y1, 10);
}

TEST(EditItemPath, MovingACurvesEndDragsBothNeighbouringControls) {
    Item item =
        free_path(1, {MoveTo{{0, 0}}, CurveTo{{1, 0}, {9, 0}, {10, 0}}, CurveTo{{11, 0}, {19, 0}, {20, 0}}});
    Document doc = doc_with({item});
    ASSERT_TRUE(edit_item_path(doc, 1, 1, 10, 5));
    EXPECT_EQ(path_of(at(doc, 1)), (geometry::Path{MoveTo{{0, 0}}, CurveTo{{1, 0}, {9, 5}, {10, 5}},
                                                   CurveTo{{11, 5}, {19, 0}, {20, 0}}}));
    EXPECT_EQ(at(doc, 1).bounds, *geometry::path_bounds(path_of(at(doc, 1))));
}

TEST(EditItemPath, TurnsAnEllipseIntoAFreePathAndMapsThroughTheTransform) {
    Item ellipse = box(1, {0, 0, 100, 50});
    ellipse.kind = Shape{Ellipse{}};
    ellipse.transform = Affine::translate(10, 0);
    Document doc = doc_with({ellipse});
    ASSERT_TRUE(edit_item_path(doc, 1, 0, 10, 0));
    const geometry::Path& path = path_of(at(doc, 1));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(*geometry::end_point(path[0]), (Point{0, 0}));
}

TEST(EditItemPath, RefusesWhatItCannotMove) {
    struct Case {
        const char* name;
        Item item;
        std::size_t element;
        double x;
    };
    Item singular = box(1, {0, 0, 10, 10});
    singular.transform = Affine::scale(0, 1);
    Item far = free_path(1, {MoveTo{{0, 0}}, LineTo{{10, 0}}});
    const std::vector<Case> cases = {
        {"missing element", box(1, {0, 0, 10, 10}), 99, 1},
        {"close path", box(1, {0, 0, 10, 10}), 4, 1},
        {"singular transform", singular, 0, 1},
        {"not a shape", picture(1, std::nullopt), 0, 1},
        {"outside the world", far, 1, 300000},
        {"not a number", far, 1, std::nan("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc = doc_with({c.item});
        EXPECT_FALSE(edit_item_path(doc, 1, c.element, c.x, 0));
        EXPECT_EQ(at(doc, 1), c.item);
    }
}

TEST(PanPicture, SwitchesToManualWhereThePictureLiesNow) {
    Document doc = doc_with({});
    doc.assets.push_back(PictureAsset{7, "p.png", 200, 100, std::nullopt, {}});
    struct Case {
        ImageFit fit;
        double scale;
        Point offset;
    };
    // Frame 0..100 x 0..100 with a 200 x 100 picture.
    for (const Case& c : std::vector<Case>{{ImageFit::FitProportionally, 0.5, {0 + 3, 25 + 4}},
                                           {ImageFit::FillProportionally, 1.0, {-50 + 3, 0 + 4}},
                                           {ImageFit::Center, 1.0, {-50 + 3, 0 + 4}},
                                           {ImageFit::Stretch, 0.5, {3, 4}}}) {
        Item frame = picture(1, 7);
        frame.bounds = {0, 0, 100, 100};
        std::get<ImageFrame>(frame.kind).fit = c.fit;
        doc.pages.make_mut(0).items = ItemList(std::vector<Item>{frame});
        pan_picture(doc, 1, 3, 4);
        const auto& image = std::get<ImageFrame>(at(doc, 1).kind);
        EXPECT_EQ(image.fit, ImageFit::Manual);
        EXPECT_DOUBLE_EQ(image.scale, c.scale);
        EXPECT_EQ(image.offset, c.offset);
    }
}

TEST(PanPicture, LeavesFramesWithoutAKnownPicture) {
    Document doc = doc_with({picture(1, 7), picture(2, std::nullopt)});
    const Document before = clone_document(doc);
    pan_picture(doc, 1, 3, 4);
    pan_picture(doc, 2, 3, 4);
    EXPECT_EQ(doc, before);
}

TEST(ShapePathAnchors, GivesEndPointsInPageCoordinatesUpToTheLimit) {
    Item rect = box(1, {0, 0, 10, 10});
    rect.transform = Affine::translate(5, 0);
    const std::vector<PathAnchor> anchors = shape_path_anchors(rect);
    ASSERT_EQ(anchors.size(), 4u);
    EXPECT_EQ(anchors[2], (PathAnchor{2, {15, 10}}));

    geometry::Path many{MoveTo{{0, 0}}};
    for (int i = 1; i < 20000; ++i) many.push_back(LineTo{{static_cast<double>(i), 0}});
    EXPECT_EQ(shape_path_anchors(free_path(2, many)).size(), kMaxPathAnchors);
    EXPECT_TRUE(shape_path_anchors(picture(3, std::nullopt)).empty());
}

TEST(ItemOutlinePath, PrefersTheFrameShapeAndMapsThroughTheTransform) {
    Item frame = text_frame(1, 9);
    frame.bounds = {0, 0, 10, 10};
    frame.transform = Affine::translate(1, 2);
    EXPECT_EQ(item_outline_path(frame, 0), (geometry::Path{MoveTo{{1, 2}}, LineTo{{11, 2}}, LineTo{{11, 12}},
                                                           LineTo{{1, 12}}, ClosePath{}}));
    frame.frame_shape = Shape{Ellipse{}};
    const geometry::Path oval = item_outline_path(frame, 0);
    EXPECT_TRUE(std::holds_alternative<CurveTo>(oval[1]));
}

}  // namespace
}  // namespace layout::model
