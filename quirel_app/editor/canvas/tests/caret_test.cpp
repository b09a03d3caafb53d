#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quirel_app/editor/canvas/caret.hpp"
#include "quirel_app/editor/canvas/tests/hit_fixture.hpp"
#include "quirel_app/editor/canvas/tests/press_fixture.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

namespace model = layout::model;
namespace compose = layout::compose;
using model::TextPos;
using testing::chain_frame;
using testing::text_item;

text_engine::ComposedLine line(std::uint64_t end, float x, float baseline, std::vector<float> edges,
                               std::uint32_t first) {
    text_engine::ComposedLine l;
    l.end = end;
    l.x = x;
    l.width = edges.back() - x;
    l.baseline = baseline;
    l.ascent = 8;
    l.descent = 2;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const auto start = first + static_cast<std::uint32_t>(i);
        l.clusters.push_back({start, start + 1, edges[i], edges[i + 1], 0});
    }
    return l;
}

// One page, 200 by 300 pt. Story 50 ("abcd", "ef", a table) runs through frames 15 (0, 0)-(100, 100) and
// 16 (0, 150)-(100, 250). Frame 15 shows "abc" on a line from x 10 to 40 within y 12..22, and "d" on a short
// line from x 10 to 20 within y 32..42; "ef" and frame 16 show nothing, the story is overset.
struct CaretLayout : ::testing::Test {
    StepLayout layout;
    PagePlacement page;

    void SetUp() override {
        model::Document doc;
        doc.setup.width = 200;
        doc.setup.height = 300;
        model::Page first;
        first.items = std::vector<model::Item>{text_item(15, 50, {0, 0, 100, 100}),
                                               text_item(16, 50, {0, 150, 100, 250})};
        doc.pages = {first};
        model::Story story;
        story.id = 50;
        story.blocks = {model::new_paragraph(std::nullopt, "abcd"), model::new_paragraph(std::nullopt, "ef"),
                        model::Table{}};
        story.frames = {15, 16};
        doc.stories.push_back(base::Cow<model::Story>(story));

        compose::ComposedStory composed;
        composed.story_id = 50;
        composed.overset = true;
        composed.frames = {chain_frame(15, 0, {0, 0, 100, 100}), chain_frame(16, 0, {0, 150, 100, 250})};
        composed.texts = {std::make_shared<const std::string>("abcd"),
                          std::make_shared<const std::string>("ef"), nullptr};
        composed.lines.push_back({line(3, 10, 20, {10, 20, 30, 40}, 0), nullptr, 0, 0});
        composed.lines.push_back({line(4, 10, 40, {10, 20}, 3), nullptr, 0, 0});

        layout.document = std::make_shared<const model::Document>(std::move(doc));
        layout.composition = std::make_shared<const ComposedStories>(ComposedStories{composed});
        layout.placements = page_placements(*layout.document);
        page = layout.placements.front();
    }
    std::optional<TextPos> at(double x, double y) {
        const auto hit = text_position_at_point(HitView{&layout, {}, 1.0, false}, page.x + x, page.y + y);
        return hit ? std::optional(hit->at) : std::nullopt;
    }
};

TEST_F(CaretLayout, TheCharacterHalfAndTheNearerLine) {
    struct Case {
        double x, y;
        TextPos at;
    };
    const Case cases[] = {
        {14, 17, {0, 0}},    // left half of "a"
        {16, 17, {0, 1}},    // right half
        {45, 17, {0, 3}},    // right of the line's last character
        {0, 17, {0, 0}},     // left of the line
        {14, 26, {0, 0}},    // between the lines, nearer the first
        {14, 29, {0, 3}},    // nearer the second: left half of "d"
        {16, 29, {0, 4}},    // its right half
        {34, 27, {0, 2}},    // equally far: the short line costs 0.5 more
        {34, 27.2, {0, 2}},  // the short line nearer by less than 0.5
        {34, 27.4, {0, 4}},  // nearer by more
        {50, 90, {0, 4}},    // below the lines, within the frame
    };
    for (const Case& c : cases) EXPECT_EQ(at(c.x, c.y), c.at) << c.x << "," << c.y;
}

TEST_F(CaretLayout, AnEmptyThreadedFrameGoesToTheEndOfTheLastParagraph) {
    EXPECT_EQ(at(50, 200), (TextPos{1, 2}));
    EXPECT_FALSE(at(150, 200));  // beside every frame
    const auto hit = text_position_at_point(HitView{&layout, {}, 1.0, false}, page.x + 50, page.y + 200);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->story, 50u);
    EXPECT_EQ(hit->placement.page_index, 0u);
}

using testing::PressTest;

struct CaretTest : PressTest {
    void click(bool extend, double x, double y) {
        run([&](Editor& e, gui::Window&, EditorContext&) { set_caret_at_point(e, extend, x, y); });
    }
    // The first composed line of the caret's story, in frame coordinates.
    std::optional<text_engine::ComposedLine> first_line() {
        std::optional<FrameLines> lines;
        run([&](Editor& e, gui::Window&, EditorContext&) { lines = edit_frame_lines(e); });
        if (!lines || lines->story.lines.empty()) return std::nullopt;
        return lines->story.lines[0].line;
    }
};

TEST_F(CaretTest, AClickInComposedTextTakesTheNearerHalf) {
    click(false, 310, 310);
    ASSERT_TRUE(tab().caret);
    EXPECT_EQ(tab().caret->story, 30u);
    const auto line = first_line();
    ASSERT_TRUE(line);
    const auto clusters = text_engine::line_clusters(*line);
    ASSERT_GE(clusters.size(), 2u);
    // Frame 14 is not turned and page 0 is placed at the origin: frame coordinates are document ones.
    const double mid = (clusters[1].x0 + clusters[1].x1) / 2.0;
    const double y = line->baseline - 1;
    click(false, mid - 0.5, y);
    EXPECT_EQ(tab().caret->head, (TextPos{0, clusters[1].start}));
    click(true, mid + 0.5, y);
    EXPECT_EQ(tab().caret->head, (TextPos{0, clusters[1].end}));
    EXPECT_EQ(tab().caret->anchor, (TextPos{0, clusters[1].start})) << "extending keeps the anchor";
}

TEST_F(CaretTest, ShiftClickInAnotherStoryStartsThere) {
    click(false, 310, 310);
    run([](Editor& e, gui::Window&, EditorContext&) {
        e.current()->cell_selection = CellSelection{31, 0, 0, 0};
    });
    click(true, 450, 590);  // frame 15, story 31: a table only
    ASSERT_TRUE(tab().caret);
    EXPECT_EQ(tab().caret->story, 31u);
    EXPECT_EQ(tab().caret->anchor, tab().caret->head);
    EXPECT_FALSE(tab().cell_selection);
    click(false, 600, 150);  // no text frame: the caret stays
    EXPECT_EQ(tab().caret->story, 31u);
}

TEST_F(CaretTest, SelectParagraph) {
    struct Case {
        model::Id story;
        TextPos head;
        std::optional<TextPos> anchor, new_head;  // none: unchanged
    };
    const Case cases[] = {
        {30, {0, 1}, TextPos{0, 0}, TextPos{0, 5}},  // "ab" and an object of 3
        {30, {1, 2}, TextPos{1, 0}, TextPos{1, 4}},
        {31, {0, 2}, TextPos{0, 0}, TextPos{0, 0}},  // a table block collapses to its start
        {30, {9, 1}, TextPos{9, 0}, TextPos{9, 0}},  // beyond the story
        {77, {0, 1}, std::nullopt, std::nullopt},    // the story is gone
    };
    for (const Case& c : cases) {
        tab().caret = TextCaret{std::nullopt, c.story, {0, 1}, c.head};
        run([](Editor& e, gui::Window&, EditorContext&) { select_paragraph(e); });
        EXPECT_EQ(tab().caret->anchor, c.anchor.value_or(TextPos{0, 1}))
            << c.story << "/" << c.head.paragraph;
        EXPECT_EQ(tab().caret->head, c.new_head.value_or(c.head)) << c.story << "/" << c.head.paragraph;
    }
}

TEST_F(CaretTest, SetTextCaretAndEndTextEditing) {
    const auto set = [&](TextPos at, bool extend) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) {
            e.caret_shown = false;
            set_text_caret(e, at, extend, cx);
        });
    };
    set({0, 1}, false);
    EXPECT_FALSE(tab().caret);
    EXPECT_TRUE(read().caret_shown);

    tab().caret = TextCaret{std::nullopt, 30, {0, 0}, {0, 0}};
    set({1, 2}, true);
    EXPECT_EQ(tab().caret, (TextCaret{std::nullopt, 30, {0, 0}, {1, 2}}));
    set({1, 1}, false);
    EXPECT_EQ(tab().caret, (TextCaret{std::nullopt, 30, {1, 1}, {1, 1}}));

    const auto end = [&] {
        run([](Editor& e, gui::Window&, EditorContext& cx) { end_text_editing(e, cx); });
    };
    tab().history().merge_key = 1;
    end();
    EXPECT_FALSE(tab().caret);
    EXPECT_EQ(tab().history().merge_key, 0u) << "the next typing is a new step";
    tab().history().merge_key = 1;
    end();
    EXPECT_EQ(tab().history().merge_key, 1u) << "without a caret nothing changes";
}

}  // namespace
}  // namespace quirel_app::editor::canvas_edit
