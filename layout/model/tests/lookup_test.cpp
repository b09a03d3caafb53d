#include "layout/model/item_lookup.hpp"

#include <gtest/gtest.h>

#include "builders.hpp"

namespace layout::model {
namespace {

using namespace fixtures;

// Three pages (the third holding a nested group), one template with items on both sides, and stories whose
// text anchors a picture in a paragraph and one in a table cell.
class LookupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        doc.next_id = 1000;
        doc.pages.push_back(page_of({text_frame(1, 100), shape(5)}));
        doc.pages.push_back(page_of({text_frame(2, 100), picture(6, 500)}));
        doc.pages.push_back(page_of({group(10, {shape(11), group(12, {shape(13), text_frame(3, 200)})})}));
        Master master;
        master.id = 50;
        master.left.items = ItemList(std::vector<Item>{shape(5), shape(51)});  // 5 repeats a page item's id
        master.right.items = ItemList(std::vector<Item>{group(52, {shape(53)})});
        doc.masters.push_back(master);

        doc.stories.push_back(story_of(100, {1, 2}, {"first", "second"}));
        Story anchored;
        anchored.id = 200;
        anchored.frames = {3};
        Para para = new_paragraph(std::nullopt, "x");
        para.runs.push_back(model::Run{"", std::nullopt, {}, AnchoredObject{picture(60, 501)}, std::nullopt});
        anchored.blocks.emplace_back(para);
        Table table;
        Cell cell;
        Para in_cell;
        in_cell.runs.push_back(
            model::Run{"", std::nullopt, {}, AnchoredObject{picture(61, 502)}, std::nullopt});
        cell.paragraphs.push_back(in_cell);
        table.cells.push_back(cell);
        anchored.blocks.emplace_back(table);
        doc.stories.emplace_back(std::move(anchored));

        for (Id asset : {500, 501, 502, 503}) doc.assets.push_back(PictureAsset{asset, "p", 1, 1, {}, {}});
    }

    Document doc;
};

TEST_F(LookupTest, FindsInDocumentOrderThroughGroups) {
    const auto page_of_item = [&](Id id) -> std::optional<std::size_t> {
        const ItemLocation loc = locate_item(doc, id);
        if (const auto* page = std::get_if<PageLocation>(&loc)) return page->page;
        return std::nullopt;
    };
    EXPECT_EQ(page_of_item(5), 0u);  // the page wins over the template
    EXPECT_EQ(page_of_item(13), 2u);
    EXPECT_EQ(page_of_item(3), 2u);
    EXPECT_TRUE(std::holds_alternative<TemplateLocation>(locate_item(doc, 51)));
    EXPECT_TRUE(std::holds_alternative<TemplateLocation>(locate_item(doc, 53)));
    EXPECT_TRUE(std::holds_alternative<Absent>(locate_item(doc, 60)));  // anchored items are not searched
    EXPECT_TRUE(std::holds_alternative<Absent>(locate_item(doc, 999)));

    const Item* group = find_item(*doc.pages[2].items, 12);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(as_group(*group));  // the group itself, not a child
}

TEST_F(LookupTest, MutableFindDetachesOnlyTheListChanged) {
    const Document before = doc;
    Item* item = find_layout_item_mut(doc, 53);
    ASSERT_NE(item, nullptr);
    item->name = "changed";
    EXPECT_FALSE(doc.masters[0].right.items.shares_with(before.masters[0].right.items));
    EXPECT_TRUE(doc.masters[0].left.items.shares_with(before.masters[0].left.items));
    for (std::size_t i = 0; i < doc.pages.size(); ++i)
        EXPECT_TRUE(doc.pages[i].items.shares_with(before.pages[i].items));
    EXPECT_EQ(find_layout_item_mut(doc, 999), nullptr);
}

TEST_F(LookupTest, AllItemsListsPagesTemplatesThenAnchoredItems) {
    std::vector<Id> listed;
    for (const Item* item : all_items(doc)) listed.push_back(item->id);
    EXPECT_EQ(listed, (std::vector<Id>{1, 5, 2, 6, 10, 11, 12, 13, 3, 5, 51, 52, 53, 60, 61}));
}

TEST_F(LookupTest, StoryIdsOfItemsDropNeighbouringRepeats) {
    const auto stories = [&](std::vector<Id> ids) { return story_ids_of_items(doc, ids); };
    EXPECT_EQ(stories({1, 2}), (std::vector<Id>{100}));
    EXPECT_EQ(stories({1, 10, 2}), (std::vector<Id>{100, 200, 100}));
    EXPECT_EQ(stories({998, 999}), (std::vector<Id>{}));
}

TEST_F(LookupTest, PruneKeepsAssetsOfHiddenAndAnchoredPictures) {
    doc.pages.make_mut(1).items.make_mut()[1].hidden = true;
    prune_unused_assets(doc);
    std::vector<Id> kept;
    for (const PictureAsset& asset : doc.assets) kept.push_back(asset.id);
    EXPECT_EQ(kept, (std::vector<Id>{500, 501, 502}));
}

TEST_F(LookupTest, RenewingThreadedFramesMakesOneStoryInChainOrder) {
    // Two frames of story 100, copied in the reverse of their chain order.
    Item copy = group(20, {text_frame(2, 100), text_frame(1, 100)});
    const Document before = doc;
    IdRenewal renewal;
    renew_item_ids(doc, copy, renewal);
    link_copied_stories(doc.stories, renewal);

    EXPECT_EQ(copy.id, 1000u);
    const Group& g = *as_group(copy);
    EXPECT_EQ(g.items[0].id, 1001u);
    EXPECT_EQ(as_text_frame(g.items[0])->story, 1002u);  // the story id follows the first frame's
    EXPECT_EQ(g.items[1].id, 1003u);
    EXPECT_EQ(as_text_frame(g.items[1])->story, 1002u);
    ASSERT_EQ(doc.stories.size(), 3u);
    const Story& made = *doc.stories.back();
    EXPECT_EQ(made.id, 1002u);
    EXPECT_EQ(made.frames, (std::vector<Id>{1003, 1001}));  // old chain order: 1 then 2
    EXPECT_EQ(texts(made), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(*doc.stories[0], *before.stories[0]);
}

TEST_F(LookupTest, RenewingFrameOfMissingStoryGivesEmptyStory) {
    Item copy = text_frame(7, 4242);
    IdRenewal renewal;
    renew_item_ids(doc, copy, renewal);
    link_copied_stories(doc.stories, renewal);
    const Story& made = *doc.stories.back();
    EXPECT_TRUE(made.blocks.empty());
    EXPECT_EQ(made.frames, (std::vector<Id>{copy.id}));
}

TEST_F(LookupTest, RenewingCopiesOfAnchoringTextGivesAnchoredItemsNewIds) {
    Item copy = text_frame(3, 200);
    IdRenewal renewal;
    renew_item_ids(doc, copy, renewal);
    std::vector<Id> listed;
    for (const Item* item : all_items(doc)) listed.push_back(item->id);
    EXPECT_EQ(listed.size(), 17u);  // two more anchored pictures, in the copied story
    EXPECT_EQ(std::count(listed.begin(), listed.end(), 60), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), 61), 1);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(std::unique(listed.begin(), listed.end()) - listed.begin(), 16);  // only 5 repeats, as set up
}

}  // namespace
}  // namespace layout::model
