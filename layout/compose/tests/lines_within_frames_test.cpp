#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layout/compose/compose_story.hpp"
#include "layout/compose/tests/document_fixtures.hpp"

namespace layout::compose {
namespace {

using testing::page_of;
using testing::paragraph;
using testing::text_frame;
using testing::words;

constexpr model::Id kStory = 100;

ComposedStory compose(const model::Document& doc) {
    const model::Story* story = model::find_story(doc, kStory);
    return compose_story(testing::clean_context(), doc, CompositionJob{}, kStory, std::nullopt,
                         story_chain_frames(doc, *story));
}

// How far the line's glyphs, its trailing spaces left out, end past the line's right.
float advance_past(const text_engine::ComposedLine& line) {
    float reach = -1e9f;
    for (const text_engine::GlyphRun& run : line.glyph_runs) {
        for (const text_engine::PlacedGlyph g : run.glyphs) {
            if (g.cluster < line.end || (line.hyphenated && g.cluster == line.end))
                reach = std::max(reach, g.x + g.advance - (line.x + line.width));
        }
    }
    return reach;
}

model::Para list_item(const std::string& text, std::uint8_t level, float size) {
    model::Para para = paragraph(text, size);
    para.list = model::List{model::Numbered{model::NumberStyle::Arabic, std::nullopt, "."}, level, 24.0};
    return para;
}

// Nested list items of a 328 pt frame, their labels hanging 24 pt: ragged lines the breaker fitted by
// narrowing their spaces once ended past the frame, the first line of a third-level item most of all.
TEST(LinesWithinFrames, ListItemsKeepWithinTheirFrame) {
    model::Document doc;
    doc.pages.push_back(page_of({text_frame(1, kStory, {0, 0, 328, 2000})}));
    model::BlockList blocks;
    for (std::size_t i = 0; i < 24; ++i)
        blocks.emplace_back(list_item(words(30 + i % 7 * 9, i), static_cast<std::uint8_t>(i % 3),
                                      10.0f + static_cast<float>(i % 4)));
    testing::add_story(doc, testing::story_of(kStory, {1}, std::move(blocks)));
    const ComposedStory story = compose(doc);
    ASSERT_GT(story.lines.size(), 24u);
    for (const StoryLine& entry : story.lines)
        EXPECT_LE(advance_past(entry.line), 0.01f)
            << "block " << entry.block << ", line at " << entry.line.baseline;
}

// Text beside a wrapped picture and in a table's cells fits the room it was broken for.
TEST(LinesWithinFrames, LinesBesideAWrapAndInCellsKeepWithinTheirRoom) {
    model::Document doc;
    doc.pages.push_back(page_of({text_frame(1, kStory, {0, 0, 300, 2000}),
                                 testing::wrapped_picture(9, {180, 40, 300, 200}, {6, 6, 6, 6})}));
    model::BlockList blocks;
    for (std::size_t i = 0; i < 8; ++i)
        blocks.emplace_back(paragraph(words(40, i), 10.0f + static_cast<float>(i % 5)));
    model::Table table;
    table.columns = {140, 160};
    table.rows.assign(3, 20.0);
    for (std::uint64_t r = 0; r < 3; ++r)
        for (std::uint64_t c = 0; c < 2; ++c) {
            model::Cell cell;
            cell.row = r;
            cell.column = c;
            cell.paragraphs.push_back(list_item(words(25, r * 2 + c), 0, 11.0f + static_cast<float>(r)));
            cell.paragraphs.push_back(paragraph(words(30, r + c), 12.0f));
            table.cells.push_back(cell);
        }
    blocks.emplace_back(table);
    testing::add_story(doc, testing::story_of(kStory, {1}, std::move(blocks)));
    const ComposedStory story = compose(doc);
    ASSERT_FALSE(story.lines.empty());
    for (const StoryLine& entry : story.lines) {
        EXPECT_LE(advance_past(entry.line), 0.01f)
            << "block " << entry.block << ", line at " << entry.line.baseline;
        const double top = entry.line.baseline - entry.line.ascent;
        const double bottom = entry.line.baseline + entry.line.descent;
        if (bottom > 34 && top < 206) {
            EXPECT_LE(entry.line.x + entry.line.width, 174.01f) << entry.line.baseline;
        }
    }
    ASSERT_EQ(story.table_layouts.size(), 1u);
    for (const CellLayout& cell : story.table_layouts.front().cells) {
        for (const text_engine::ComposedLine& line : cell.lines)
            EXPECT_LE(advance_past(line), 0.01f) << "cell " << cell.row << "/" << cell.column;
    }
}

}  // namespace
}  // namespace layout::compose
