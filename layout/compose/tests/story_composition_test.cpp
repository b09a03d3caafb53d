#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "layout/compose/compose_story.hpp"
#include "layout/compose/tests/document_fixtures.hpp"
#include "layout/model/text_edit.hpp"
#include "text_engine/font_collection.hpp"

namespace layout::compose {
namespace {

using model::Id;
using testing::page_of;
using testing::paragraph;
using testing::text_frame;
using testing::words;

text_engine::FontCollection fonts() {
    return text_engine::scan_system_fonts();
}

// Three threaded two-column frames on three pages; a picture with box wrap sits in the first frame.
model::Document threaded_document(std::size_t paragraphs) {
    model::Document doc;
    doc.pages.push_back(page_of({text_frame(1, 100, {0, 0, 300, 300}, 2),
                                 testing::wrapped_picture(9, {60, 80, 140, 160}, {5, 0, 5, 10})}));
    doc.pages.push_back(page_of({text_frame(2, 100, {0, 0, 300, 300}, 2)}));
    doc.pages.push_back(page_of({text_frame(3, 100, {0, 0, 300, 300}, 2)}));
    model::Story story;
    story.id = 100;
    story.frames = {1, 2, 3};
    for (std::size_t i = 0; i < paragraphs; ++i) story.blocks.emplace_back(paragraph(words(40, i)));
    doc.stories.push_back(base::Cow<model::Story>(std::move(story)));
    return doc;
}

ComposedStory compose(LayoutContext& context, const model::Document& doc, Id story = 100) {
    const model::Story* s = model::find_story(doc, story);
    auto chain = s != nullptr ? story_chain_frames(doc, *s) : std::vector<ChainFrameRef>{};
    return compose_story(context, doc, CompositionJob{}, story, std::nullopt, std::move(chain));
}

struct LineView {
    std::uint64_t block, frame, column, start, end;
    float x, baseline;
    friend bool operator==(const LineView&, const LineView&) = default;
};

std::vector<LineView> view(const ComposedStory& story) {
    std::vector<LineView> out;
    for (const auto& l : story.lines)
        out.push_back(
            {l.block, l.chain_frame, l.line.column, l.line.start, l.line.end, l.line.x, l.line.baseline});
    return out;
}

class Composition : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { context_ = new LayoutContext(fonts()); }
    static void TearDownTestSuite() {
        delete context_;
        context_ = nullptr;
    }
    void SetUp() override {
        context_->stories.clear();
        context_->paragraphs_total = 0;
    }
    static LayoutContext* context_;
};
LayoutContext* Composition::context_ = nullptr;

TEST_F(Composition, StoryRunsThroughThreeTwoColumnFramesAroundAWrappedPictureAndReportsOverset) {
    const model::Document doc = threaded_document(60);
    const ComposedStory story = compose(*context_, doc);
    ASSERT_FALSE(story.lines.empty());
    EXPECT_TRUE(story.overset);
    ASSERT_EQ(story.frames.size(), 3u);
    EXPECT_TRUE(story.frames.back().overset);
    for (std::uint64_t f = 0; f < 3; ++f)
        for (std::uint64_t c = 0; c < 2; ++c)
            EXPECT_TRUE(
                std::any_of(story.lines.begin(), story.lines.end(),
                            [&](const StoryLine& l) { return l.chain_frame == f && l.line.column == c; }))
                << "frame " << f << " column " << c;
    // Lines beside the picture's widened box keep out of it.
    for (const auto& l : story.lines) {
        if (l.chain_frame != 0) continue;
        const double top = l.line.baseline - l.line.ascent;
        const double bottom = l.line.baseline + l.line.descent;
        if (bottom <= 75 || top >= 165) continue;
        const bool inside = l.line.x + l.line.width > 60.5 && l.line.x < 149.5;
        EXPECT_FALSE(inside) << "line at " << l.line.baseline << " runs into the picture";
    }
    // Placed blocks first, in page order, then the overset rest.
    std::size_t placed = 0;
    std::uint64_t last_page = 0;
    for (const auto& p : story.placements) {
        if (p.placed == 0) continue;
        ++placed;
        EXPECT_GE(p.page_index, last_page);
        last_page = p.page_index;
    }
    EXPECT_GT(placed, 0u);
    EXPECT_LT(placed, story.placements.size());
    EXPECT_EQ(story.placements.back().placed, 0u);
    for (std::size_t f = 0; f < 3; ++f) EXPECT_GT(story.frames[f].content_bottom, 200.0);
}

TEST_F(Composition, RecompositionAfterAnEditMatchesAFreshComposition) {
    model::Document doc = threaded_document(40);
    const ComposedStory before = compose(*context_, doc);
    const std::uint64_t laid_once = context_->paragraphs_total;

    // Unchanged: nothing is laid out again.
    const ComposedStory again = compose(*context_, doc);
    EXPECT_EQ(context_->paragraphs_total, laid_once);
    EXPECT_EQ(view(again), view(before));

    struct Edit {
        const char* name;
        std::size_t block;
        std::string text;
    };
    const Edit edits[] = {{"same length", 5, words(40, 6)},
                          {"one more word", 5, words(41, 5)},
                          {"much longer", 2, words(120, 2)},
                          {"first block", 0, words(3, 0)}};
    for (const auto& edit : edits) {
        model::Document changed = doc;
        model::find_story_mut(changed, 100)->blocks.make_mut(edit.block) = paragraph(edit.text);
        const ComposedStory incremental = compose(*context_, changed);
        LayoutContext fresh(fonts());
        const ComposedStory plain = compose(fresh, changed);
        EXPECT_EQ(view(incremental), view(plain)) << edit.name;
        EXPECT_EQ(incremental.overset, plain.overset) << edit.name;
        EXPECT_EQ(incremental.placements, plain.placements) << edit.name;
        doc = changed;
    }
}

TEST_F(Composition, MissingStoryGivesAnEmptyResult) {
    const model::Document doc = threaded_document(1);
    const ComposedStory story = compose(*context_, doc, 12345);
    EXPECT_EQ(story.story_id, 0u);
    EXPECT_FALSE(story.overset);
    EXPECT_TRUE(story.lines.empty());
}

TEST_F(Composition, PageNumbersFollowThePageOfTheirFrameOnFacingPages) {
    model::Document doc;
    for (Id p = 0; p < 2; ++p) {
        doc.pages.push_back(page_of({text_frame(10 + p, 200 + p, {0, 0, 200, 100}, 1)}));
        model::Story story;
        story.id = 200 + p;
        story.frames = {10 + p};
        model::Para para = paragraph("Page ");
        model::Run number;
        number.special = model::PageNumber{};
        para.runs.push_back(number);
        story.blocks.emplace_back(para);
        doc.stories.push_back(base::Cow<model::Story>(std::move(story)));
    }
    EXPECT_EQ(*compose(*context_, doc, 200).texts[0], "Page 1");
    EXPECT_EQ(*compose(*context_, doc, 201).texts[0], "Page 2");
}

model::Document table_document(std::size_t frames, std::size_t body_rows) {
    model::Document doc;
    model::Story story;
    story.id = 300;
    for (std::size_t p = 0; p < frames; ++p) {
        doc.pages.push_back(page_of({text_frame(30 + p, 300, {0, 0, 250, 200}, 1)}));
        story.frames.push_back(30 + p);
    }
    model::Table table;
    table.columns = {100, 100};
    table.rows.assign(body_rows + 1, 30.0);
    table.header_rows = 1;
    for (std::uint64_t r = 0; r <= body_rows; ++r)
        for (std::uint64_t c = 0; c < 2; ++c) {
            model::Cell cell;
            cell.row = r;
            cell.column = c;
            cell.paragraphs.push_back(paragraph("r" + std::to_string(r)));
            table.cells.push_back(cell);
        }
    story.blocks.emplace_back(table);
    doc.stories.push_back(base::Cow<model::Story>(std::move(story)));
    return doc;
}

TEST_F(Composition, TableSplitsAcrossFramesWithItsHeaderRepeated) {
    struct Case {
        std::size_t frames;
        bool overset;
        std::size_t fragments;
    };
    // Header and five body rows of 30 pt fit a 200 pt frame.
    for (const Case& c : {Case{4, false, 4}, Case{3, true, 3}}) {
        const model::Document doc = table_document(c.frames, 20);
        const ComposedStory story = compose(*context_, doc, 300);
        ASSERT_EQ(story.table_layouts.size(), 1u);
        const TableLayout& table = story.table_layouts.front();
        EXPECT_EQ(story.overset, c.overset) << c.frames;
        ASSERT_EQ(table.fragments.size(), c.fragments) << c.frames;
        for (std::size_t f = 0; f < table.fragments.size(); ++f) {
            EXPECT_EQ(table.fragments[f].frame, f);
            EXPECT_DOUBLE_EQ(table.fragments[f].y0, 0.0);
            EXPECT_DOUBLE_EQ(table.fragments[f].y1, 180.0);
        }
        std::size_t headers = 0;
        std::size_t body = 0;
        for (const auto& cell : table.cells) (cell.row == 0 ? headers : body) += 1;
        EXPECT_EQ(headers, 2 * c.fragments);
        EXPECT_EQ(body, 2 * std::min<std::size_t>(20, 5 * c.fragments));
        EXPECT_EQ(story.placements.front().placed, 1u);
    }
}

model::Paint swatch(std::uint64_t id) {
    return model::Solid{model::SwatchRef{id}, 1.0f};
}

// The fill each row's first cell is laid out with, row by row.
std::vector<std::optional<model::Paint>> row_fills(const ComposedStory& story) {
    std::vector<std::optional<model::Paint>> fills;
    for (const CellLayout& cell : story.table_layouts.at(0).cells)
        if (cell.column == 0) fills.push_back(cell.props.fill);
    return fills;
}

TEST_F(Composition, TheTableStyleItsTableNamesFillsItsHeadingAndEverySecondRow) {
    model::Document doc = table_document(1, 4);
    model::TableStyle style;
    style.id = "table-2";
    style.name = "Striped";
    style.header.fill = swatch(8);
    style.alternate = swatch(5);
    doc.styles.tables.push_back(style);
    std::get<model::Table>(model::find_story_mut(doc, 300)->blocks.make_mut(0)).style = "table-2";
    const std::optional<model::Paint> none;
    EXPECT_EQ(row_fills(compose(*context_, doc, 300)),
              (std::vector{std::optional(swatch(8)), none, std::optional(swatch(5)), none,
                           std::optional(swatch(5))}));

    // A change of the style alone is laid out anew.
    doc.styles.tables.make_mut(0).alternate = swatch(6);
    EXPECT_EQ(row_fills(compose(*context_, doc, 300)),
              (std::vector{std::optional(swatch(8)), none, std::optional(swatch(6)), none,
                           std::optional(swatch(6))}));
}

// A numbered list in a cell counts on through the cell's paragraphs, and starts again in the next cell.
TEST_F(Composition, AListInACellCountsOnFromParagraphToParagraph) {
    model::Document doc = table_document(1, 1);
    model::Table& table = std::get<model::Table>(model::find_story_mut(doc, 300)->blocks.make_mut(0));
    const auto numbered = [](std::string text) {
        model::Para para = paragraph(std::move(text));
        para.list = std::optional<model::List>(
            model::List{model::Numbered{model::NumberStyle::Arabic, std::nullopt, "."}, 0, 14.0});
        return para;
    };
    for (model::Cell& cell : table.cells)
        if (cell.row == 1)
            cell.paragraphs = {numbered("a"), numbered("b"), paragraph("plain"), numbered("c")};
    const ComposedStory story = compose(*context_, doc, 300);
    for (const CellLayout& cell : story.table_layouts.at(0).cells) {
        if (cell.row != 1) continue;
        EXPECT_EQ(cell.texts, (std::vector<std::string>{"1.\ta", "2.\tb", "plain", "3.\tc"})) << cell.column;
    }
}

// A link in a cell keeps its range of the cell paragraph's text, after a list's number; a cell without
// links holds none.
TEST_F(Composition, ALinkInACellKeepsItsRange) {
    model::Document doc = table_document(1, 1);
    model::Table& table = std::get<model::Table>(model::find_story_mut(doc, 300)->blocks.make_mut(0));
    model::Para linked = paragraph("see ");
    linked.list = std::optional<model::List>(
        model::List{model::Numbered{model::NumberStyle::Arabic, std::nullopt, "."}, 0, 14.0});
    model::Run link;
    link.text = "here";
    link.link = model::Link{model::UrlLink{"https://folvane.example"}};
    linked.runs.push_back(link);
    table.cells.front().paragraphs = {paragraph("plain"), linked};
    const ComposedStory story = compose(*context_, doc, 300);
    const auto& cells = story.table_layouts.at(0).cells;
    ASSERT_GE(cells.size(), 2u);
    EXPECT_EQ(cells[0].links, (std::vector<std::vector<LinkRange>>{
                                  {}, {LinkRange{7, 11, model::UrlLink{"https://folvane.example"}}}}));
    EXPECT_TRUE(cells[1].links.empty());
}

}  // namespace
}  // namespace layout::compose
