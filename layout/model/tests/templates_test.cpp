#include "layout/model/templates.hpp"

#include <gtest/gtest.h>

#include "builders.hpp"
#include "layout/model/item_lookup.hpp"

namespace layout::model {
namespace {

using namespace fixtures;

Master master(Id id, std::optional<Id> based_on, std::vector<Item> left, std::vector<Item> right) {
    Master m;
    m.id = id;
    m.based_on = based_on;
    m.left.items = ItemList(std::move(left));
    m.right.items = ItemList(std::move(right));
    m.left.guides = {Guide{static_cast<double>(id), true}};
    m.right.guides = {Guide{static_cast<double>(id), false}};
    return m;
}

struct Shown {
    std::optional<Id> master;  // none for the page's own items
    Id item;
    friend bool operator==(const Shown&, const Shown&) = default;
};

std::vector<Shown> shown(const Document& doc, std::size_t page) {
    std::vector<Shown> out;
    for (const PageDisplayItem& entry : page_display_items(doc, page)) {
        const auto* source = std::get_if<TemplateSource>(&entry.source);
        out.push_back({source ? std::optional<Id>(source->master) : std::nullopt, entry.item->id});
    }
    return out;
}

TEST(TemplateChain, CyclesMissingTemplatesAndLength) {
    Document doc;
    doc.masters = {master(1, 2, {}, {shape(11)}), master(2, 1, {}, {shape(21)}),
                   master(3, 404, {}, {shape(31)})};
    doc.pages = {page_of({shape(100)}), page_of({}), page_of({}), page_of({})};
    doc.pages.make_mut(0).master = 1;
    doc.pages.make_mut(2).master = 3;
    doc.pages.make_mut(3).master = 404;
    EXPECT_EQ(shown(doc, 0), (std::vector<Shown>{{2, 21}, {1, 11}, {std::nullopt, 100}}));
    EXPECT_TRUE(shown(doc, 1).empty());
    EXPECT_EQ(shown(doc, 2), (std::vector<Shown>{{3, 31}}));
    EXPECT_TRUE(shown(doc, 3).empty());
    EXPECT_TRUE(shown(doc, 4).empty());
    EXPECT_TRUE(page_guides(doc, 4).empty());

    Document long_chain;
    for (Id id = 1; id <= 40; ++id) {
        long_chain.masters.push_back(
            master(id, id < 40 ? std::optional<Id>(id + 1) : std::nullopt, {}, {shape(id)}));
    }
    long_chain.pages = {page_of({})};
    long_chain.pages.make_mut(0).master = 1;
    const auto chain = template_chain(long_chain, 0);
    ASSERT_EQ(chain.size(), 32u);
    EXPECT_EQ(chain.front()->id, 32u);  // the 8 most basic are not shown
    EXPECT_EQ(chain.back()->id, 1u);
}

TEST(TemplateChain, SidesFollowFacingPages) {
    Document doc;
    doc.masters = {master(1, std::nullopt, {shape(10)}, {shape(20)})};
    doc.pages = {page_of({}), page_of({}), page_of({})};
    for (Page& p : doc.pages.make_mut_all()) p.master = 1;
    doc.pages.make_mut(1).guides = {Guide{5, true}};
    doc.setup.facing = true;
    EXPECT_EQ(shown(doc, 0), (std::vector<Shown>{{1, 20}}));
    EXPECT_EQ(shown(doc, 1), (std::vector<Shown>{{1, 10}}));
    EXPECT_EQ(shown(doc, 2), (std::vector<Shown>{{1, 20}}));
    EXPECT_EQ(page_guides(doc, 1), (std::vector<Guide>{{1, true}, {5, true}}));
    doc.setup.facing = false;
    EXPECT_EQ(shown(doc, 1), (std::vector<Shown>{{1, 20}}));
}

class OverrideTest : public ::testing::Test {
  protected:
    void SetUp() override {
        doc.next_id = 1000;
        doc.masters = {
            master(1, std::nullopt, {}, {text_frame(10, 100), group(11, {shape(12), shape(13)}), shape(14)})};
        doc.pages = {page_of({shape(50)}), page_of({})};
        for (Page& p : doc.pages.make_mut_all()) p.master = 1;
        doc.stories = {story_of(100, {10}, {"template text"})};
    }
    Document doc;
};

TEST_F(OverrideTest, CopyReplacesTheTemplateItemOnThatPageOnly) {
    doc.pages.make_mut(1).hidden_master_items.insert(14);
    EXPECT_EQ(shown(doc, 1), (std::vector<Shown>{{1, 10}, {1, 11}}));

    const auto id = override_master_item(doc, 0, 11);
    ASSERT_TRUE(id.has_value());
    const Item& copy = (*doc.pages[0].items).back();
    EXPECT_EQ(copy.id, *id);
    EXPECT_EQ(copy.overrides, Id{11});
    const Group& children = *as_group(copy);
    EXPECT_NE(children.items[0].id, 12u);
    EXPECT_FALSE(children.items[0].overrides.has_value());
    EXPECT_EQ(shown(doc, 0), (std::vector<Shown>{{1, 10}, {1, 14}, {std::nullopt, 50}, {std::nullopt, *id}}));

    EXPECT_EQ(override_master_item(doc, 0, 11).error(), ModelError::NoSuchItem);
    EXPECT_TRUE(override_master_item(doc, 1, 11).has_value());
    EXPECT_EQ(override_master_item(doc, 1, 14).error(), ModelError::NoSuchItem);  // hidden there
    EXPECT_EQ(override_master_item(doc, 5, 11).error(), ModelError::NoSuchItem);
    EXPECT_EQ(override_master_item(doc, 0, 12).error(), ModelError::NoSuchItem);  // not a top-level item
}

TEST_F(OverrideTest, OnlyTheTopLevelCopyCarriesOverrides) {
    auto marked = [](Item item, Id overrides) {
        item.overrides = overrides;
        return item;
    };
    struct Case {
        const char* what;
        Item template_item;
    };
    const std::vector<Case> cases = {
        {"marked child", group(20, {marked(shape(21), 7), shape(22)})},
        {"marked grandchild", group(30, {group(31, {marked(shape(32), 7)})})},
        {"marked group", marked(group(40, {marked(shape(41), 7)}), 7)},
        {"marked shape", marked(shape(50), 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.masters[0].right.items.make_mut().push_back(c.template_item);
        const auto id = override_master_item(doc, 1, c.template_item.id);
        ASSERT_TRUE(id.has_value());
        const Item& copy = (*doc.pages[1].items).back();
        EXPECT_EQ(copy.overrides, c.template_item.id);
        std::vector<std::optional<Id>> below;
        visit_objects(copy, [&](const Item& item) {
            if (&item != &copy) below.push_back(item.overrides);
        });
        EXPECT_EQ(below, std::vector<std::optional<Id>>(below.size(), std::nullopt));
    }
}

TEST_F(OverrideTest, OverriddenFrameGetsItsOwnCopyOfTheText) {
    const auto id = override_master_item(doc, 0, 10);
    ASSERT_TRUE(id.has_value());
    Item* copy = find_layout_item_mut(doc, *id);
    const Id story = as_text_frame(*copy)->story;
    ASSERT_NE(story, 100u);
    std::get<Para>(find_story_mut(doc, story)->blocks.make_mut(0)).runs[0].text = "page text";
    EXPECT_EQ(texts(*find_story(doc, 100)), (std::vector<std::string>{"template text"}));
    EXPECT_EQ(find_story(doc, story)->frames, (std::vector<Id>{*id}));
}

TEST_F(OverrideTest, OverrideAllCopiesEveryShownTemplateItemInOrder) {
    const auto ids = override_all_master_items(doc, 0);
    ASSERT_TRUE(ids.has_value());
    ASSERT_EQ(ids->size(), 3u);
    std::vector<Id> expected{50};
    expected.insert(expected.end(), ids->begin(), ids->end());
    EXPECT_EQ(fixtures::ids(*doc.pages[0].items), expected);
    std::vector<Id> overridden;
    for (const Item& item : *doc.pages[0].items) {
        if (item.overrides) overridden.push_back(*item.overrides);
    }
    EXPECT_EQ(overridden, (std::vector<Id>{10, 11, 14}));
    for (const Shown& s : shown(doc, 0)) EXPECT_FALSE(s.master.has_value());
}

}  // namespace
}  // namespace layout::model
