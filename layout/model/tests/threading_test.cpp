#include "layout/model/threading.hpp"

#include <gtest/gtest.h>

#include "builders.hpp"
#include "layout/model/item_lookup.hpp"

namespace layout::model {
namespace {

using namespace fixtures;

Layer layer(Id id, bool locked) {
    return Layer{id, "L", "#000000", true, locked, true, {}};
}

TEST(AddPageTextFrame, ChoosesOrCreatesALayer) {
    Document doc;
    doc.next_id = 7;
    doc.pages.resize(1);
    const auto id = add_page_text_frame(doc, 0, {1, 2, 3, 4}, {});
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(*id, 8u);  // the story takes 7, the frame 8, the new layer 9
    ASSERT_EQ(doc.layers.size(), 1u);
    EXPECT_EQ(doc.layers[0], (Layer{9, "Layer 1", "#4f7cff", true, false, true, {}}));
    const Item& frame = (*doc.pages[0].items)[0];
    EXPECT_EQ(frame.layer, 9u);
    EXPECT_EQ(frame.bounds, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(*as_text_frame(frame), (TextFrame{7, 1, 12.0, VerticalAlign::Top, false, false, std::nullopt}));
    EXPECT_EQ(doc.stories[0]->frames, (std::vector<Id>{8}));

    struct Case {
        std::vector<Layer> layers;
        Id expected;
    };
    const Case cases[] = {{{layer(1, true), layer(2, false)}, 2}, {{layer(1, true), layer(2, true)}, 1}};
    for (const Case& c : cases) {
        Document d;
        d.pages.resize(1);
        d.layers = c.layers;
        ASSERT_TRUE(add_page_text_frame(d, 0, {}, {}));
        EXPECT_EQ((*d.pages[0].items)[0].layer, c.expected);
    }

    Document none;
    EXPECT_EQ(add_page_text_frame(none, 0, {}, {}).error(), ModelError::NoSuchPage);
    EXPECT_EQ(none.next_id, 0u);
}

class ThreadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Item on_path = text_frame(5, 500);
        as_text_frame(on_path)->path = PathText{0, false, 0};
        doc.pages.push_back(
            page_of({text_frame(1, 100), text_frame(2, 100), text_frame(3, 100), text_frame(4, 400), on_path,
                     picture(6, std::nullopt), group(7, {text_frame(8, 800)})}));
        Master master;
        master.id = 90;
        master.left.items = ItemList(std::vector<Item>{text_frame(91, 910)});
        master.right.items = ItemList(std::vector<Item>{text_frame(92, 920)});
        doc.masters.push_back(master);
        doc.stories = {story_of(100, {1, 2, 3}, {"a"}), story_of(400, {4}, {"", "", "text", ""}),
                       story_of(500, {5}, {}),          story_of(800, {8}, {}),
                       story_of(910, {91}, {"left"}),   story_of(920, {92}, {"right"})};
    }
    Document doc;
};

TEST_F(ThreadTest, FailuresChangeNothing) {
    struct Case {
        Id a;
        Id b;
        ModelError error;
    };
    const Case cases[] = {
        {1, 6, ModelError::NoSuchItem},      {6, 1, ModelError::NoSuchItem},
        {999, 1, ModelError::NoSuchItem},    {1, 7, ModelError::NoSuchItem},
        {1, 91, ModelError::TemplateToPage}, {92, 4, ModelError::TemplateToPage},
        {5, 4, ModelError::PathTextFlow},    {4, 5, ModelError::PathTextFlow},
    };
    for (const Case& c : cases) {
        Document copy = doc;
        const auto result = thread_frames(copy, c.a, c.b);
        ASSERT_FALSE(result.has_value()) << c.a << " to " << c.b;
        EXPECT_EQ(result.error(), c.error) << c.a << " to " << c.b;
        EXPECT_TRUE(eq_document(copy, doc));
    }
}

TEST_F(ThreadTest, SameStorySucceedsWithoutChange) {
    for (auto [a, b] : {std::pair<Id, Id>{1, 1}, {1, 3}, {3, 2}}) {
        Document copy = doc;
        EXPECT_TRUE(thread_frames(copy, a, b).has_value());
        EXPECT_TRUE(eq_document(copy, doc));
    }
}

TEST_F(ThreadTest, MovesTextFromItsFirstFilledParagraph) {
    ASSERT_TRUE(thread_frames(doc, 1, 4).has_value());
    EXPECT_EQ(find_story(doc, 400), nullptr);
    const Story& story = *find_story(doc, 100);
    EXPECT_EQ(story.frames, (std::vector<Id>{1, 4, 2, 3}));
    EXPECT_EQ(texts(story), (std::vector<std::string>{"a", "text", ""}));
    EXPECT_EQ(as_text_frame(*find_item(*doc.pages[0].items, 4))->story, 100u);
}

TEST_F(ThreadTest, FramesInGroupsAndOnTemplatesThread) {
    ASSERT_TRUE(thread_frames(doc, 3, 8).has_value());
    EXPECT_EQ(find_story(doc, 100)->frames, (std::vector<Id>{1, 2, 3, 8}));
    ASSERT_TRUE(thread_frames(doc, 91, 92).has_value());
    EXPECT_EQ(texts(*find_story(doc, 910)), (std::vector<std::string>{"left", "right"}));
}

TEST_F(ThreadTest, MissingStoryOfAFailsBeforeAnyChange) {
    Document copy = doc;
    copy.stories.erase(copy.stories.begin());  // frame 1 now names no story
    const Document before = copy;
    EXPECT_EQ(thread_frames(copy, 1, 4).error(), ModelError::NoSuchStory);
    EXPECT_TRUE(eq_document(copy, before));
}

}  // namespace
}  // namespace layout::model
