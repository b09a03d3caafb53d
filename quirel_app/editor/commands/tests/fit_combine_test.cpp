#include <gtest/gtest.h>

#include <vector>

#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/commands/combine.hpp"
#include "quirel_app/editor/commands/picture_fit.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::commands {
namespace {

using layout::model::Document;
using layout::model::Id;
using layout::model::ImageFit;
using layout::model::ImageFrame;
using layout::model::Item;

Document page_of(std::vector<Item> items) {
    Document d;
    d.pages.resize(2);
    d.pages.make_mut(0).items = layout::model::ItemList(std::move(items));
    d.next_id = 50;
    return d;
}

Item picture_frame(Id id, ImageFit fit) {
    Item item;
    item.id = id;
    item.kind = ImageFrame{Id{9}, fit, {}, 1.0};
    item.bounds = {0, 0, 200, 200};
    return item;
}

Document with_picture(std::vector<Item> items) {
    Document d = page_of(std::move(items));
    layout::model::PictureAsset asset;
    asset.id = 9;
    asset.width = 100;
    asset.height = 50;
    d.assets.push_back(asset);
    return d;
}

const Item& item(const Document& d, Id id) {
    return *find_document_item(d, id);
}

TEST(PictureFit, FillThenFrameToPicture) {
    struct Case {
        std::uint8_t first;
        layout::model::Rect bounds;
        double scale;
    };
    const Case cases[] = {
        {1, {-100, 0, 300, 200}, 4.0},
        {2, {0, 50, 200, 150}, 2.0},
        {4, {0, 0, 200, 200}, 2.0},
    };
    for (const Case& c : cases) {
        Document d = with_picture({picture_frame(1, ImageFit::Manual)});
        const std::vector<Id> ids = {1};
        fit_items(d, ids, c.first);
        EXPECT_EQ(std::get<ImageFrame>(item(d, 1).kind).fit, static_cast<ImageFit>(c.first));
        fit_items(d, ids, fit_frame_to_picture);
        EXPECT_EQ(item(d, 1).bounds, c.bounds) << int(c.first);
        const auto& frame = std::get<ImageFrame>(item(d, 1).kind);
        EXPECT_EQ(frame.fit, ImageFit::Manual);
        EXPECT_EQ(frame.scale, c.scale);
    }
}

TEST(PictureFit, GroupGetsFitButNotFrameFit) {
    Item group;
    group.id = 5;
    group.kind = layout::model::Group{{picture_frame(6, ImageFit::Manual)}};
    Document d = with_picture({group});
    const std::vector<Id> ids = {5};
    fit_items(d, ids, 2);
    EXPECT_EQ(std::get<ImageFrame>(item(d, 6).kind).fit, ImageFit::FitProportionally);
    const Document before = d;
    fit_items(d, ids, fit_frame_to_picture);
    EXPECT_EQ(d, before);
}

Item rect(Id id, layout::model::Rect bounds, bool line = false) {
    Item item;
    item.id = id;
    item.kind =
        line ? layout::model::Shape{layout::model::Line{}} : layout::model::Shape{layout::model::Rectangle{}};
    item.bounds = bounds;
    return item;
}

TEST(CombineShapes, JoinTakesTheBackPlaceAndTheFrontLook) {
    Item back = rect(1, {0, 0, 100, 100});
    Item front = rect(2, {50, 50, 150, 150});
    back.appearance.opacity = 0.25f;
    front.appearance.opacity = 0.75f;
    front.style = "front";
    Document d = page_of({rect(3, {0, 0, 1, 1}), back, front});
    const std::vector<Id> ids = {2, 1};
    const auto id = combine_items(d, ids, CombineOp::Unite);
    ASSERT_TRUE(id);
    const auto& items = d.pages[0].items.get();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].id, *id);
    EXPECT_EQ(items[1].appearance.opacity, 0.75f);
    EXPECT_EQ(items[1].style, "front");
    EXPECT_NEAR(items[1].bounds.x0, 0, 1e-6);
    EXPECT_NEAR(items[1].bounds.x1, 150, 1e-6);
    EXPECT_EQ(d.next_id, *id + 1);
}

TEST(CombineShapes, Refusals) {
    struct Case {
        const char* name;
        std::vector<Item> items;
        CombineOp op;
    };
    Item locked = rect(2, {50, 50, 150, 150});
    locked.locked = true;
    const std::vector<Case> cases = {
        {"apart, keep the overlap",
         {rect(1, {0, 0, 10, 10}), rect(2, {50, 50, 60, 60})},
         CombineOp::Intersect},
        {"a line and a rectangle",
         {rect(1, {0, 0, 100, 100}), rect(2, {0, 0, 100, 100}, true)},
         CombineOp::Unite},
        {"a locked shape", {rect(1, {0, 0, 100, 100}), locked}, CombineOp::Unite},
    };
    for (const Case& c : cases) {
        Document d = page_of(c.items);
        const Document before = d;
        const std::vector<Id> ids = {1, 2};
        EXPECT_FALSE(combine_items(d, ids, c.op)) << c.name;
        EXPECT_EQ(d, before) << c.name;
    }
}

}  // namespace
}  // namespace quirel_app::editor::commands
