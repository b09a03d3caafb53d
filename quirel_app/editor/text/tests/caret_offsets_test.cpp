#include <string>

#include "layout/compose/caret_geometry.hpp"
#include "quirel_app/editor/story_offsets.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"
#include "quirel_app/editor/text/tests/text_fixture.hpp"

namespace quirel_app::editor::testing {
namespace {

using layout::model::TextPos;

TEST(StoryOffsets, OffsetsOfTwoParagraphsAndTheSeparatorBetween) {
    const layout::model::BlockList blocks = {paragraph("ab"), paragraph("c")};
    const struct {
        std::size_t offset;
        TextPos pos;
    } cases[] = {{0, {0, 0}}, {2, {0, 2}}, {3, {1, 0}}, {4, {1, 0}}, {5, {1, 0}}, {6, {1, 1}}, {99, {1, 1}}};
    for (const auto& c : cases)
        EXPECT_EQ(layout::compose::locate_story_offset(blocks, c.offset), c.pos) << c.offset;
    EXPECT_EQ(text::story_offset_of(blocks, {1, 1}), 6u);
    EXPECT_EQ(text::story_offset_of(blocks, {7, 9}), 6u);  // clamped to the last block's end
    EXPECT_EQ(text::story_offset_of(blocks, {0, 9}), 2u);
}

TEST(StoryOffsets, ATableMovesTheNextParagraphByItsSeparatorOnly) {
    layout::model::Table table;
    const layout::model::BlockList blocks = {paragraph("ab"), table, paragraph("c")};
    EXPECT_EQ(layout::compose::story_plain_text(blocks), "ab\u2029\u2029c");
    EXPECT_EQ(text::story_offset_of(blocks, {2, 0}), 8u);
    EXPECT_EQ(text::story_offset_of(blocks, {1, 5}), 5u);
    EXPECT_EQ(layout::compose::locate_story_offset(blocks, 8), (TextPos{2, 0}));
}

// Kept chunk counts must give what a walk over the story gives, as the story is edited in place, grows,
// shrinks and is swapped for another.
TEST(StoryOffsets, RememberedCountsFollowEachVersionOfTheStory) {
    layout::model::BlockList blocks;
    for (int i = 0; i < 30; ++i) {
        if (i == 12)
            blocks.push_back(layout::model::Table{});
        else
            blocks.push_back(paragraph(i % 3 ? "w\u00e9rd " + std::to_string(i) : ""));
    }
    text::StoryOffsets remembered;
    auto check = [&](const layout::model::BlockList& story, const char* version) {
        const std::size_t length = layout::compose::story_plain_text(story).size();
        for (std::size_t offset = 0; offset <= length + 2; ++offset)
            ASSERT_EQ(remembered.locate(story, offset), layout::compose::locate_story_offset(story, offset))
                << version << " at " << offset;
        for (std::size_t p = 0; p <= story.size(); ++p)
            for (std::size_t o : {0, 1, 2, 9})
                ASSERT_EQ(remembered.offset_of(story, {p, o}), text::story_offset_of(story, {p, o}))
                    << version << " at " << p << ", " << o;
    };
    check(blocks, "first");
    layout::model::BlockList typed = blocks;
    std::get<layout::model::Para>(typed.make_mut(17)).runs.back().text += "xyz";
    check(typed, "typed");
    check(blocks, "back");
    typed.insert(typed.begin() + 3, paragraph("split"));
    check(typed, "grown");
    typed.erase(typed.begin() + 20, typed.end());
    check(typed, "cut");
    check(layout::model::BlockList{paragraph("ab"), paragraph("c")}, "other");
    check(layout::model::BlockList{}, "empty");
}

TEST(StoryOffsets, Utf16UnitsAroundAnEmoji) {
    const std::string text = "\U0001F600b";
    EXPECT_EQ(text::byte_offset_of_utf16(text, 1), 4u);
    EXPECT_EQ(text::byte_offset_of_utf16(text, 2), 4u);
    EXPECT_EQ(text::byte_offset_of_utf16(text, 3), 5u);
    EXPECT_EQ(text::byte_offset_of_utf16(text, 9), 5u);
    EXPECT_EQ(text::utf16_offset_of_byte(text, 4), 2u);
    EXPECT_EQ(text::utf16_offset_of_byte(text, 5), 3u);
}

// A page number that shows "12" between "a" and "b".
layout::compose::ParagraphOffsetMap page_number_map() {
    layout::compose::ParagraphOffsetMap map;
    map.segments = {{0, 0, 3, 2, std::nullopt}, {3, 2, 1, 1, std::string("b")}};
    map.composed_length = 3;
    return map;
}

TEST(StoryOffsets, TwoDigitPageNumberMapsBothWays) {
    const auto map = page_number_map();
    EXPECT_EQ(layout::compose::display_offset_of(map, 0), 0u);
    EXPECT_EQ(layout::compose::display_offset_of(map, 1), 2u);
    EXPECT_EQ(layout::compose::display_offset_of(map, 3), 2u);
    EXPECT_EQ(layout::compose::text_offset_of(map, 0), 0u);
    EXPECT_EQ(layout::compose::text_offset_of(map, 1), 3u);
}

TEST(StoryOffsets, LineBreakCountsOneSourceByteAndThreeDisplayBytes) {
    layout::compose::ParagraphOffsetMap map;
    map.segments = {{0, 0, 3, 5, std::string("a\nb")}};
    map.composed_length = 5;
    EXPECT_EQ(layout::compose::display_offset_of(map, 2), 4u);
    EXPECT_EQ(layout::compose::text_offset_of(map, 4), 2u);
    EXPECT_EQ(layout::compose::text_offset_of(map, 2), 1u);  // inside the break: its start
}

layout::model::Item frame(Id id, Id story) {
    layout::model::Item item = shape(id);
    layout::model::TextFrame text;
    text.story = story;
    item.kind = text;
    return item;
}

struct TextTargets : TextFixture {};

TEST_F(TextTargets, BackwardsCaretGivesAnOrderedRange) {
    open_story({paragraph("hello")});
    put_caret({0, 4}, {0, 1});
    const auto targets = text::current_text_selection(read());
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].range, (std::pair(TextPos{0, 1}, TextPos{0, 4})));
    const auto found = text::caret_story(read());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->story.id, kStory);
}

TEST_F(TextTargets, AGroupOfTwoFramesOfOneStoryTargetsItOnce) {
    doc_format::DocumentState state = story_state({paragraph("hello")});
    layout::model::Item group = shape(50);
    group.kind = layout::model::Group{{frame(51, kStory), frame(52, kStory)}};
    state.layout.pages.make_mut(0).items = layout::model::ItemList(std::vector{group, frame(53, 41)});
    open(doc_format::document_from_layout(std::move(state.layout)));
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {50, 53}, cx); });
    const auto targets = text::current_text_selection(read());
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], (text::TextTarget{kStory, std::nullopt}));
    EXPECT_EQ(targets[1], (text::TextTarget{41, std::nullopt}));
    EXPECT_FALSE(text::caret_story(read()));
}

}  // namespace
}  // namespace quirel_app::editor::testing
