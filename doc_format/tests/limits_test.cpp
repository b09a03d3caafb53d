#include <gtest/gtest.h>

#include <string>

#include "doc_format/limits.hpp"
#include "doc_format/tests/fixtures.hpp"

namespace doc_format {
namespace {

using namespace fixtures;
using Kind = LimitError::Kind;

// A document that passes as it is: one layer (id 1), one template (id 2), one page on it.
model::Document small_document() {
    model::Document d;
    d.layers.push_back(model::Layer{1, "Layer 1", "#4f7cff", true, false, true, {}});
    model::Master master;
    master.id = 2;
    d.masters.push_back(master);
    model::Page page;
    page.master = 2;
    d.pages.push_back(page);
    d.next_id = 3;
    return d;
}

std::vector<model::Item>& page_items(model::Document& d, std::size_t page = 0) {
    return d.pages.make_mut(page).items.make_mut();
}

std::string outcome(model::Document& d) {
    auto checked = check_document(d);
    return checked ? "ok" : checked.error().to_string();
}

TEST(CheckDocument, CountLimits) {
    struct Case {
        const char* what;
        void (*grow)(model::Document&);
        std::string expected;
    };
    const Case cases[] = {
        {"10000 pages", [](model::Document& d) { d.pages.resize(10000); }, "ok"},
        {"10001 pages", [](model::Document& d) { d.pages.resize(10001); }, "too many pages"},
        {"1000 layers",
         [](model::Document& d) {
             for (model::Id id = 10; d.layers.size() < 1000; ++id) {
                 model::Layer layer;
                 layer.id = id;
                 d.layers.push_back(layer);
             }
         },
         "ok"},
        {"1001 layers",
         [](model::Document& d) {
             for (model::Id id = 10; d.layers.size() < 1001; ++id) {
                 model::Layer layer;
                 layer.id = id;
                 d.layers.push_back(layer);
             }
         },
         "too many parts"},
        {"9000 swatches and a group of 1001",
         [](model::Document& d) {
             d.swatches.swatches.resize(9000);
             d.swatches.groups.push_back(model::SwatchGroup{"g", std::vector<model::Swatch>(1001)});
         },
         "too many parts"},
        {"500001 items", [](model::Document& d) { page_items(d).resize(500001, rectangle(7, 1)); },
         "too many items"},
        {"table of 1001 columns",
         [](model::Document& d) {
             model::Story story;
             story.id = 5;
             model::Table table;
             table.columns.resize(1001, 10.0);
             story.blocks.push_back(table);
             d.stories.push_back(story);
         },
         "a table is too large"},
    };
    for (const Case& c : cases) {
        model::Document d = small_document();
        c.grow(d);
        EXPECT_EQ(outcome(d), c.expected) << c.what;
    }
}

TEST(CheckDocument, SetupIsRepaired) {
    struct Case {
        double width;
        double expected;
    };
    for (const Case c : {Case{nan, 595.276}, Case{0.5, 1.0}, Case{20000.0, 15000.0}, Case{200.0, 200.0}}) {
        model::Document d = small_document();
        d.setup.width = c.width;
        ASSERT_EQ(outcome(d), "ok");
        EXPECT_EQ(d.setup.width, c.expected);
    }
    model::Document d = small_document();
    d.setup.width = 200.0;
    d.setup.height = 300.0;
    d.setup.margins.top = 500.0;
    d.setup.margins.inside = nan;
    d.setup.bleed.left = -3.0;
    d.setup.columns = 250;
    d.setup.baseline_grid.increment = nan;
    ASSERT_EQ(outcome(d), "ok");
    EXPECT_EQ(d.setup.margins.top, 300.0);
    EXPECT_EQ(d.setup.margins.inside, 0.0);
    EXPECT_EQ(d.setup.bleed.left, 0.0);
    EXPECT_EQ(d.setup.columns, 100);
    EXPECT_EQ(d.setup.baseline_grid.increment, 12.0);
    d.setup.columns = 0;
    d.setup.baseline_grid.increment = 0.0;
    ASSERT_EQ(outcome(d), "ok");
    EXPECT_EQ(d.setup.columns, 1);
    EXPECT_EQ(d.setup.baseline_grid.increment, 1.0);
}

TEST(CheckDocument, MissingLayerAndPageAreAdded) {
    model::Document d;
    model::Master master;
    master.id = 5;
    d.masters.push_back(master);
    d.next_id = 0;
    d.masters[0].id = 0;
    ASSERT_EQ(outcome(d), "ok");
    ASSERT_EQ(d.layers.size(), 1u);
    EXPECT_EQ(d.layers[0], (model::Layer{1, "Layer 1", "#4f7cff", true, false, true, {}}));
    EXPECT_EQ(d.next_id, 2u);
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(d.pages[0].master, 0u);
}

TEST(CheckDocument, ReferencesAndGuides) {
    model::Document d = small_document();
    d.pages.make_mut(0).master = 99;
    d.masters[0].based_on = 98;
    for (int i = 0; i < 1500; ++i)
        d.pages.make_mut(0).guides.push_back(model::Guide{static_cast<double>(i), false});
    d.pages.make_mut(0).guides[3].at = nan;
    d.pages.make_mut(0).guides[4].at = 2e6;
    model::Item item = rectangle(7, 42);
    page_items(d).push_back(item);
    d.sections.resize(2);
    d.sections[0].first_number = 0;
    d.sections[1].start = 1;
    ASSERT_EQ(outcome(d), "ok");
    EXPECT_FALSE(d.pages[0].master);
    EXPECT_FALSE(d.masters[0].based_on);
    ASSERT_EQ(d.pages[0].guides.size(), 1000u);
    EXPECT_EQ(d.pages[0].guides[3].at, 5.0);
    EXPECT_EQ(d.pages[0].guides[999].at, 1001.0);
    EXPECT_EQ((*d.pages[0].items)[0].layer, 1u);
    ASSERT_EQ(d.sections.size(), 1u);
    EXPECT_EQ(d.sections[0].first_number, 1u);
}

TEST(CheckDocument, DuplicateItemIdsAreRenumbered) {
    model::Document d = small_document();
    page_items(d) = {rectangle(7, 1), rectangle(40, 1), rectangle(7, 1)};
    d.masters[0].left.items.make_mut().push_back(rectangle(40, 1));
    ASSERT_EQ(outcome(d), "ok");
    EXPECT_EQ((*d.pages[0].items)[2].id, 41u);
    EXPECT_EQ((*d.masters[0].left.items)[0].id, 42u);
    EXPECT_EQ(d.next_id, 43u);
}

TEST(CheckDocument, IdsLeaveRoomForEdits) {
    struct Case {
        model::Id item_id;
        std::uint64_t next_id;
        std::string expected;
    };
    const Case cases[] = {
        {max_next_id - 1, 0, "ok"},
        {max_next_id, 0, "ids do not hold together"},
        {std::uint64_t{1} << 62, 0, "ids do not hold together"},
        {7, max_next_id, "ok"},
        {7, max_next_id + 1, "ids do not hold together"},
    };
    for (const Case& c : cases) {
        model::Document d = small_document();
        page_items(d).push_back(rectangle(c.item_id, 1));
        d.next_id = c.next_id;
        EXPECT_EQ(outcome(d), c.expected) << c.item_id << " " << c.next_id;
        if (c.expected == "ok") {
            EXPECT_GT(d.next_id, c.item_id);
        }
    }
}

TEST(CheckDocument, GroupsNestAtMost32Deep) {
    for (const auto& [depth, expected] : {std::pair{32, "ok"}, std::pair{33, "groups nest too deep"}}) {
        // The innermost group's (empty) child list sits at `depth`.
        model::Item item;
        item.id = 100;
        item.kind = model::Group{};
        for (int level = depth - 1; level > 0; --level) {
            model::Item outer;
            outer.id = 100 + static_cast<model::Id>(level);
            outer.kind = model::Group{{item}};
            item = outer;
        }
        model::Document d = small_document();
        page_items(d).push_back(item);
        EXPECT_EQ(outcome(d), expected) << depth;
    }
}

TEST(CheckDocument, ItemsAreRepaired) {
    model::Document d = small_document();
    model::Item bounds = rectangle(10, 1);
    bounds.bounds = {10, 20, 5, 2};
    bounds.transform = {1, 0, 0, 0, 0, 0};
    bounds.appearance.fade = model::Fade{true, 0.8f, 0.2f, 45.0};
    model::Item big = rectangle(11, 1);
    big.transform.e = 1e7;
    big.bounds.x1 = nan;
    big.appearance.fade = model::Fade{true, 0.0f, 1.0f, -90.0};
    big.appearance.opacity = std::nanf("");
    big.appearance.shadow = model::Shadow{true, 900.0, nan, -1.0, {}, 2.0f};
    model::Item two_sides = rectangle(12, 1);
    two_sides.kind = model::Shape{model::Polygon{2, 1.5}};
    model::Item many_sides = rectangle(13, 1);
    many_sides.kind = model::Shape{model::Polygon{250, nan}};
    model::Item picture = rectangle(14, 1);
    picture.kind = model::ImageFrame{std::nullopt, model::ImageFit::Manual, {nan, 3.0}, 0.0};
    page_items(d) = {bounds, big, two_sides, many_sides, picture};
    ASSERT_EQ(outcome(d), "ok");
    const auto& items = *d.pages[0].items;
    EXPECT_EQ(items[0].bounds, (model::Rect{5, 2, 10, 20}));
    EXPECT_TRUE(items[0].transform.is_identity());
    EXPECT_EQ(*items[0].appearance.fade, (model::Fade{false, 0.0f, 1.0f, 0.0}));
    EXPECT_TRUE(items[1].transform.is_identity());
    EXPECT_EQ(items[1].bounds.x1, 0.0);
    EXPECT_EQ(items[1].appearance.fade->angle, 270.0);
    EXPECT_EQ(*items[1].appearance.opacity, 1.0f);
    EXPECT_EQ(*items[1].appearance.shadow, (model::Shadow{true, 500.0, 0.0, 0.0, {}, 1.0f}));
    EXPECT_EQ(std::get<model::Shape>(items[2].kind), (model::Shape{model::Polygon{3, 0.99}}));
    EXPECT_EQ(std::get<model::Shape>(items[3].kind), (model::Shape{model::Polygon{100, 0.0}}));
    EXPECT_EQ(std::get<model::ImageFrame>(items[4].kind).offset, (model::Point{0.0, 0.0}));
    EXPECT_EQ(std::get<model::ImageFrame>(items[4].kind).scale, 1.0);
}

TEST(CheckDocument, StoriesKeepOnlyTheirOwnFramesAndSafeRuns) {
    model::Document d = small_document();
    page_items(d) = {text_frame(20, 30), text_frame(21, 31)};
    model::Story first;
    first.id = 30;
    first.frames = {20, 20, 99};
    model::Para para = plain_para("x");
    para.runs.push_back(model::Run{
        "", std::nullopt, {}, model::RunSpecial{model::AnchoredObject{text_frame(22, 31)}}, std::nullopt});
    model::Item anchored_picture = rectangle(23, 77);
    para.runs.push_back(model::Run{
        "", std::nullopt, {}, model::RunSpecial{model::AnchoredObject{anchored_picture}}, std::nullopt});
    para.runs.push_back(model::Run{
        "",
        std::nullopt,
        {},
        model::RunSpecial{model::CrossRef{model::Anchor{std::string(300, 'a')}, std::string(2500, 't'), "m"}},
        std::nullopt});
    first.blocks.push_back(para);
    model::Table table;
    table.columns = {10, 10};
    table.rows = {10, 10, 10};
    table.header_rows = 5;
    table.footer_rows = 5;
    model::Cell outside;
    outside.row = 3;
    model::Cell tall;
    tall.row = 1;
    tall.row_span = 5;
    tall.column_span = 0;
    table.cells = {outside, tall};
    first.blocks.push_back(table);
    model::Story second;
    second.id = 31;
    second.frames = {20, 21};
    d.stories = {first, second};
    ASSERT_EQ(outcome(d), "ok");

    EXPECT_EQ(d.stories[0]->frames, (std::vector<model::Id>{20}));
    EXPECT_EQ(d.stories[1]->frames, (std::vector<model::Id>{21}));
    const auto& runs = std::get<model::Para>(d.stories[0]->blocks[0]).runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(std::get<model::AnchoredObject>(*runs[1].special).item->layer, 1u);
    const auto& cross = std::get<model::CrossRef>(*runs[2].special);
    EXPECT_EQ(std::get<model::Anchor>(cross.target).name.size(), 200u);
    EXPECT_EQ(cross.template_.size(), 2000u);
    const auto& repaired = std::get<model::Table>(d.stories[0]->blocks[1]);
    ASSERT_EQ(repaired.cells.size(), 1u);
    EXPECT_EQ(repaired.cells[0].row_span, 2u);
    EXPECT_EQ(repaired.cells[0].column_span, 1u);
    EXPECT_EQ(repaired.header_rows, 3u);
    EXPECT_EQ(repaired.footer_rows, 0u);
}

}  // namespace
}  // namespace doc_format
