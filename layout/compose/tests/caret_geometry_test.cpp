#include "layout/compose/caret_geometry.hpp"

#include <gtest/gtest.h>

namespace layout::compose {
namespace {

using model::Block;
using model::BlockList;

model::Run text_run(std::string text) {
    model::Run run;
    run.text = std::move(text);
    return run;
}

text_engine::ComposedLine line_of(std::uint64_t start, std::uint64_t end, std::uint64_t next_start,
                                  float baseline, std::vector<text_engine::ClusterSpan> clusters) {
    text_engine::ComposedLine line;
    line.start = start;
    line.end = end;
    line.next_start = next_start;
    line.baseline = baseline;
    line.ascent = 10.0f;
    line.descent = 3.0f;
    line.clusters = std::move(clusters);
    return line;
}

// One cluster a byte, 10 units wide, from x 0.
std::vector<text_engine::ClusterSpan> ascii_clusters(std::uint32_t from, std::uint32_t to) {
    std::vector<text_engine::ClusterSpan> clusters;
    for (std::uint32_t i = from; i < to; ++i) {
        const auto x = static_cast<float>(i - from) * 10.0f;
        clusters.push_back({i, i + 1, x, x + 10.0f, 0});
    }
    return clusters;
}

class CaretGeometryTest : public ::testing::Test {
  protected:
    CaretGeometryTest() {
        blocks.emplace_back(model::new_paragraph(std::nullopt, "hello world"));
        ChainFrame frame;
        frame.transform = {1, 0, 0, 1, 100, 200};
        frame.page_index = 3;
        story.frames.push_back(frame);
        story.texts.push_back(std::make_shared<const std::string>("hello world"));
        add_line(0, line_of(0, 5, 6, 15.0f, ascii_clusters(0, 6)));
        add_line(0, line_of(6, 11, 11, 30.0f, ascii_clusters(6, 11)));
    }

    void add_line(std::uint64_t block, text_engine::ComposedLine line) {
        StoryLine story_line;
        story_line.line = std::move(line);
        story_line.block = block;
        story.lines.push_back(std::move(story_line));
    }

    model::Document document;
    BlockList blocks;
    ComposedStory story;
};

TEST_F(CaretGeometryTest, CaretPointsAtLineEnds) {
    struct Case {
        std::size_t offset;
        geometry::Point top;
    };
    const Case cases[] = {
        {3, {130, 205}},   // inside the first line
        {6, {100, 220}},   // next_start of one line and start of the next: the next line's start
        {11, {150, 220}},  // end of the paragraph: the last cluster's right edge
    };
    for (const Case& c : cases) {
        const auto caret = caret_geometry(document, story, blocks, {0, c.offset});
        ASSERT_TRUE(caret) << c.offset;
        EXPECT_EQ(caret->top, c.top) << c.offset;
        EXPECT_EQ(caret->bottom, (geometry::Point{c.top.x, c.top.y + 13})) << c.offset;
        EXPECT_EQ(caret->page_index, 3u);
    }
    EXPECT_FALSE(caret_geometry(document, story, blocks, {1, 0}));
    EXPECT_EQ(line_edge_offset(document, story, blocks, {0, 3}, true), (TextPos{0, 5}));
    EXPECT_EQ(line_edge_offset(document, story, blocks, {0, 8}, false), (TextPos{0, 6}));
}

TEST_F(CaretGeometryTest, RightToLeftLineFollowsClusterOrder) {
    // Right-to-left clusters come in visual order: the last character leftmost.
    blocks.make_mut(0) = model::new_paragraph(std::nullopt, "\xD7\x90\xD7\x91\xD7\x92");
    story.texts.make_mut(0) = std::make_shared<const std::string>("\xD7\x90\xD7\x91\xD7\x92");
    story.lines.clear();
    add_line(0, line_of(0, 6, 6, 15.0f, {{4, 6, 0, 10, 1}, {2, 4, 10, 20, 1}, {0, 2, 20, 30, 1}}));
    struct Case {
        std::size_t offset;
        double x;
    };
    const Case cases[] = {{0, 100}, {2, 100}, {4, 100}, {6, 130}};
    for (const Case& c : cases) {
        const auto caret = caret_geometry(document, story, blocks, {0, c.offset});
        ASSERT_TRUE(caret);
        EXPECT_EQ(caret->top, (geometry::Point{c.x, 205})) << c.offset;
        EXPECT_EQ(caret->bottom, (geometry::Point{c.x, 218})) << c.offset;
    }
}

TEST_F(CaretGeometryTest, SelectionRunsPastTheLineEndOnlyWhenItIncludesTheBreak) {
    const auto quads = selection_rects(document, story, blocks, {0, 3}, {0, 8});
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].corners[0], (geometry::Point{130, 205}));
    EXPECT_EQ(quads[0].corners[2], (geometry::Point{154, 218}));  // 4 past the last character
    EXPECT_EQ(quads[1].corners[0], (geometry::Point{100, 220}));
    EXPECT_EQ(quads[1].corners[2], (geometry::Point{120, 233}));
    EXPECT_TRUE(selection_rects(document, story, blocks, {0, 8}, {0, 3}).empty());
    EXPECT_EQ(selection_rects(document, story, blocks, {0, 0}, {9, 0}).size(), 2u);  // end beyond the story
}

TEST_F(CaretGeometryTest, SelectionOnATextPathIsSliced) {
    auto path = std::make_shared<FrameTextPath>();
    path->path = text_engine::measure_path({geometry::MoveTo{{0, 0}}, geometry::LineTo{{20000, 0}}});
    path->total_length = path->path.total_length;
    story.frames.make_mut(0).text_path = path;
    std::string wide(1000, 'x');
    blocks.make_mut(0) = model::new_paragraph(std::nullopt, wide);
    story.texts.make_mut(0) = std::make_shared<const std::string>(wide);
    story.lines.clear();
    add_line(0, line_of(0, 1000, 1000, 0.0f, ascii_clusters(0, 1000)));
    EXPECT_EQ(selection_rects(document, story, blocks, {0, 0}, {0, 3}).size(), 10u);
    EXPECT_EQ(selection_rects(document, story, blocks, {0, 0}, {0, 1000}).size(), 2000u);
}

TEST(ParagraphOffsets, ObjectsAndListLabels) {
    model::Document document;
    model::Para para;
    para.runs = {text_run("ab"), text_run(""), model::Run{}, text_run("c\n")};
    para.runs[2].special = model::PageNumber{};
    const BlockList blocks{para};
    const std::vector<std::shared_ptr<const std::string>> texts{
        std::make_shared<const std::string>("ab12c\xE2\x80\xA8")};
    const auto map = paragraph_offset_map(document, texts, blocks, 0);
    ASSERT_TRUE(map);
    ASSERT_EQ(map->segments.size(), 3u);
    EXPECT_EQ(map->segments[1].composed_length, 2u);
    EXPECT_EQ(display_offset_of(*map, 5), 4u);  // after the object: after both digits
    EXPECT_EQ(display_offset_of(*map, 7), 8u);
    EXPECT_EQ(text_offset_of(*map, 2), 2u);  // the object's first half
    EXPECT_EQ(text_offset_of(*map, 3), 5u);
    EXPECT_EQ(text_offset_of(*map, 4), 5u);
    EXPECT_EQ(text_offset_of(*map, 99), 7u);
    // A one-digit object: its start is still before it.
    const std::vector<std::shared_ptr<const std::string>> one_digit{
        std::make_shared<const std::string>("ab1c\xE2\x80\xA8")};
    const auto short_map = paragraph_offset_map(document, one_digit, blocks, 0);
    ASSERT_TRUE(short_map);
    EXPECT_EQ(text_offset_of(*short_map, 2), 2u);
    EXPECT_EQ(text_offset_of(*short_map, 3), 5u);

    model::Para item = model::new_paragraph(std::nullopt, "ab");
    item.list = model::List{model::Numbered{}, 0, 18.0};
    const BlockList list{item};
    const auto labelled =
        paragraph_offset_map(document, {std::make_shared<const std::string>("1.\tab")}, list, 0);
    ASSERT_TRUE(labelled);
    EXPECT_EQ(display_offset_of(*labelled, 0), 3u);
    EXPECT_EQ(text_offset_of(*labelled, 1), 0u);
    EXPECT_FALSE(paragraph_offset_map(document, {}, list, 0));
    // A tab in a paragraph without a list is its text, not the end of a label.
    const BlockList tabbed{model::new_paragraph(std::nullopt, "a\tb")};
    const auto plain =
        paragraph_offset_map(document, {std::make_shared<const std::string>("a\tb")}, tabbed, 0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(display_offset_of(*plain, 2), 2u);
}

TEST(CaretSteps, CharactersAndWords) {
    BlockList blocks{model::new_paragraph(std::nullopt, "one, two \xF0\x9F\x98\x80"), model::Table{},
                     model::new_paragraph(std::nullopt, "three")};
    struct Case {
        TextPos from;
        bool forward;
        TextPos by_char;
        TextPos by_word;
    };
    const Case cases[] = {
        {{0, 1}, true, {0, 2}, {0, 5}},     // mid-word: to the next word's start
        {{0, 9}, true, {0, 13}, {0, 13}},   // a 4-byte character; the last word runs to the end
        {{0, 13}, true, {2, 0}, {2, 0}},    // the end: the next paragraph, past the table
        {{0, 8}, false, {0, 7}, {0, 5}},    // after "two" and a space: the start of "two"
        {{0, 4}, false, {0, 3}, {0, 0}},    // after "one,": the start of "one"
        {{0, 0}, false, {0, 0}, {0, 0}},    // nowhere to go
        {{2, 0}, false, {0, 13}, {0, 13}},  // back over the table
        {{1, 0}, true, {1, 0}, {1, 0}},     // a table stays
        {{0, 11}, true, {0, 13}, {0, 13}},  // inside a character: snapped first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(step_char(blocks, c.from, c.forward), c.by_char)
            << c.from.paragraph << ":" << c.from.offset;
        EXPECT_EQ(step_word(blocks, c.from, c.forward), c.by_word)
            << c.from.paragraph << ":" << c.from.offset;
    }
}

TEST(CaretWordRange, SelectsTheWordAtTheCaret) {
    model::Document document;
    model::Story story;
    story.id = 4;
    story.blocks = {model::new_paragraph(std::nullopt, "big  red_cat"), model::Table{}};
    document.stories.emplace_back(std::move(story));
    auto state_at = [](TextPos caret) { return TextEditingState{true, 4, caret, caret}; };
    struct Case {
        TextPos caret;
        TextPos anchor;
        TextPos end;
    };
    const Case cases[] = {
        {{0, 3}, {0, 0}, {0, 3}},   // between a letter and a space: the word before
        {{0, 4}, {0, 4}, {0, 4}},   // between two spaces: collapsed
        {{0, 9}, {0, 9}, {0, 12}},  // the underscore is no word character
        {{1, 0}, {1, 0}, {1, 0}},   // a table
        {{7, 2}, {7, 2}, {7, 2}},   // no such block
    };
    for (const Case& c : cases) {
        const TextEditingState state = caret_word_range(document, state_at(c.caret));
        EXPECT_EQ(state.anchor, c.anchor) << c.caret.offset;
        EXPECT_EQ(state.caret, c.end) << c.caret.offset;
        EXPECT_EQ(state.story, 4u);
    }
    TextEditingState gone = state_at({0, 1});
    gone.story = 99;
    EXPECT_EQ(caret_word_range(document, gone), gone);
    EXPECT_EQ(caret_word_range(document, TextEditingState{}), TextEditingState{});
}

}  // namespace
}  // namespace layout::compose
