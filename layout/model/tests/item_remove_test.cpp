#include <gtest/gtest.h>

#include <vector>

#include "layout/model/item_lookup.hpp"
#include "layout/model/item_remove.hpp"
#include "layout/model/tests/builders.hpp"

namespace layout::model {
namespace {

using namespace fixtures;

Item box(Id id, Rect bounds) {
    Item item = shape(id);
    item.bounds = bounds;
    return item;
}

std::vector<Id> story_ids(const Document& doc) {
    std::vector<Id> out;
    for (const Cow<Story>& story : doc.stories) out.push_back(story->id);
    return out;
}

TEST(RemoveItems, StoriesLoseTheRemovedFramesAndDieWithTheirLast) {
    Document doc;
    doc.pages.push_back(
        page_of({text_frame(1, 50), text_frame(2, 50), text_frame(3, 50), text_frame(4, 60)}));
    doc.stories = {story_of(50, {1, 2, 3}, {"a"}), story_of(60, {4}, {"b"}), story_of(70, {}, {"c"})};

    const std::vector<Id> gone{2, 4};
    remove_items(doc, gone);
    EXPECT_EQ(ids(*doc.pages[0].items), (std::vector<Id>{1, 3}));
    // A story that lost no frame stays even without frames.
    EXPECT_EQ(story_ids(doc), (std::vector<Id>{50, 70}));
    EXPECT_EQ(doc.stories[0]->frames, (std::vector<Id>{1, 3}));
}

TEST(RemoveItems, TakesGroupsWholeAndChildrenFromGroupsThatStay) {
    Document doc;
    Item inner = group(10, {box(11, {0, 0, 10, 10}), text_frame(12, 80)});
    inner.bounds = {0, 0, 100, 100};
    Item outer = group(20, {box(21, {0, 0, 5, 5}), box(22, {50, 50, 60, 60})});
    outer.bounds = {0, 0, 60, 60};
    Item emptied = group(30, {box(31, {0, 0, 5, 5})});
    emptied.bounds = {0, 0, 5, 5};
    doc.pages.push_back(page_of({inner, outer, emptied}));
    doc.stories = {story_of(80, {12}, {"x"})};

    const std::vector<Id> gone{10, 22, 31};
    remove_items(doc, gone);
    const std::vector<Item>& items = *doc.pages[0].items;
    ASSERT_EQ(ids(items), (std::vector<Id>{20, 30}));
    EXPECT_TRUE(doc.stories.empty());  // the frame inside the removed group took its story along
    EXPECT_EQ(items[0].bounds, (Rect{0, 0, 5, 5}));  // refreshed from the child left
    EXPECT_TRUE(as_group(items[1])->items.empty());
    EXPECT_EQ(items[1].bounds, (Rect{0, 0, 5, 5}));  // an emptied group keeps its last bounds
}

TEST(RemoveItems, LeavesUntouchedListsShared) {
    Document doc;
    doc.pages.push_back(page_of({box(1, {0, 0, 1, 1})}));
    doc.pages.push_back(page_of({box(2, {0, 0, 1, 1})}));
    const Document before = clone_document(doc);
    const std::vector<Id> gone{2, 99};
    remove_items(doc, gone);
    EXPECT_TRUE(doc.pages[0].items.shares_with(before.pages[0].items));
    EXPECT_TRUE(doc.pages[1].items->empty());
}

}  // namespace
}  // namespace layout::model
