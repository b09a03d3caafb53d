#include "layout/scene/text_frame_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace layout::scene {
namespace {

using namespace layout::model;

TEST(GlyphClusterTexts, LigaturesDecompositionsAndInvisibles) {
    // "ffi" as one ligature glyph at 0, then "x" decomposed into two glyphs at 3.
    EXPECT_EQ(glyph_cluster_texts("ffix", {0, 3, 3}), (std::vector<std::string>{"ffi", "x", ""}));
    // A right-to-left run gives its clusters in falling order.
    EXPECT_EQ(glyph_cluster_texts("ffix", {3, 3, 0}), (std::vector<std::string>{"x", "", "ffi"}));
    EXPECT_EQ(glyph_cluster_texts("a\tb\u00AD", {0, 1, 2, 3}), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(glyph_cluster_texts("\u00E9t\u00E9", {0, 3}), (std::vector<std::string>{"\u00E9t", "\u00E9"}));
    // Offsets off the text or inside a character give nothing.
    EXPECT_EQ(glyph_cluster_texts("\u00E9", {1}), (std::vector<std::string>{""}));
    EXPECT_EQ(glyph_cluster_texts("ab", {9}), (std::vector<std::string>{""}));
}

// A run's last cluster stands for the run's characters up to its end, not its first character alone.
TEST(GlyphClusterTexts, LastClusterReachesTheEndOfTheRun) {
    struct Case {
        std::string_view text;
        std::vector<std::uint64_t> offsets;
        std::uint64_t run_end;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"off", {0, 1}, 3, {"o", "ff"}},             // a closing ligature
        {"e\u0301", {0, 0}, 3, {"e\u0301", ""}},     // a mark as a glyph of its own
        {"ab\u0301c", {1, 0}, 4, {"b\u0301", "a"}},  // right to left
        {"abc", {0, 1}, 1, {"a", ""}},               // a cluster at the end, as an added hyphen
        {"a\u0301\t", {0}, 4, {"a\u0301"}},          // invisibles left out
    };
    for (const Case& c : cases)
        EXPECT_EQ(glyph_cluster_texts(c.text, c.offsets, c.run_end), c.texts) << c.text;
}

// In a line of two runs, the first one's closing mark is in its last glyph's text, and the run after it
// keeps its own characters.
TEST(TextFrameScene, RunsOfALineKeepTheirClosingMarks) {
    const std::string text = "ae\u0301x";
    text_engine::ComposedLine line;
    line.end = static_cast<std::uint32_t>(text.size());
    const auto run_of = [](std::vector<text_engine::PlacedGlyph> glyphs) {
        text_engine::GlyphRun run;
        run.size = 10;
        run.glyphs = text_engine::GlyphList(std::move(glyphs));
        return run;
    };
    line.glyph_runs.push_back(run_of({{0, 1, 0, 6}, {1, 2, 6, 6}, {1, 3, 12, 0}}));
    line.glyph_runs.push_back(run_of({{4, 4, 12, 6}}));
    std::vector<SceneNode> nodes;
    line_scene(Document{}, line, text, Affine::identity(), nodes, {});
    ASSERT_EQ(nodes.size(), 2u);
    const auto& first = std::get<GlyphRunNode>(nodes[0]);
    ASSERT_EQ(first.glyphs.size(), 3u);
    EXPECT_EQ(first.text_of(first.glyphs[1]), "e\u0301");
    EXPECT_EQ(first.text_of(first.glyphs[2]), "");
    const auto& second = std::get<GlyphRunNode>(nodes[1]);
    EXPECT_EQ(second.text, "x");

    // The hyphen of a hyphenated line stands at the line's end and for none of the next line's text.
    text_engine::ComposedLine hyphenated;
    hyphenated.end = 2;
    hyphenated.hyphenated = 1;
    hyphenated.glyph_runs.push_back(run_of({{0, 1, 0, 6}, {1, 2, 6, 6}, {2, 9, 12, 4}}));
    nodes.clear();
    line_scene(Document{}, hyphenated, "abcd", Affine::identity(), nodes, {});
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(std::get<GlyphRunNode>(nodes[0]).text, "ab");
}

// One run of a line ending at `line_end`, its glyphs at `offsets` into `text`.
struct OneRunLine {
    std::uint32_t line_end;
    std::string_view text;
    std::vector<std::uint64_t> offsets;
};

// A line's run gives each glyph the characters its cluster stands for, as pieces laid end to end in the
// run's text, whether its text is plain ASCII or not.
TEST(TextFrameScene, AGlyphsCharactersArePiecesOfTheRunsText) {
    const OneRunLine cases[] = {
        {6, "office", {0, 1, 4, 5}},  // a ligature
        {3, "abc", {0, 0, 1, 2}},     // a glyph tied to the first one's cluster
        {2, "ab", {0, 1, 2}},         // a cluster at the end of the text
        {2, "abcd", {0, 1, 2}},       // a hyphen added at the line's end
        {4, "abcd", {0, 1}},          // the last cluster reaching the line's end
        {3, "a\tb", {0, 1, 2}},       // a tab, which stands for nothing
        {5, "ae\u0301x", {0, 1, 4}},  // a mark
        {2, "ab", {0, 9}},            // a cluster off the text
    };
    for (const OneRunLine& c : cases) {
        text_engine::ComposedLine line;
        line.end = c.line_end;
        std::vector<text_engine::PlacedGlyph> glyphs;
        for (std::size_t i = 0; i < c.offsets.size(); ++i)
            glyphs.push_back({static_cast<std::uint32_t>(c.offsets[i]), static_cast<std::uint32_t>(i + 1),
                              static_cast<float>(6 * i), 6});
        text_engine::GlyphRun run;
        run.size = 10;
        run.glyphs = text_engine::GlyphList(std::move(glyphs));
        line.glyph_runs.push_back(std::move(run));
        std::vector<SceneNode> nodes;
        line_scene(Document{}, line, c.text, Affine::identity(), nodes, {});
        ASSERT_EQ(nodes.size(), 1u) << c.text;
        const auto& node = std::get<GlyphRunNode>(nodes[0]);
        const std::vector<std::string> expected = glyph_cluster_texts(c.text, c.offsets, c.line_end);
        ASSERT_EQ(node.glyphs.size(), expected.size()) << c.text;
        std::uint32_t at = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(node.text_of(node.glyphs[i]), expected[i]) << c.text << " glyph " << i;
            EXPECT_EQ(node.glyphs[i].text_start, at) << c.text << " glyph " << i;
            EXPECT_EQ(node.glyphs[i].glyph, i + 1) << c.text;
            at += node.glyphs[i].text_size;
        }
        EXPECT_EQ(node.text.size(), at) << c.text;
    }
}

compose::ComposedStory one_frame_story(const char* url = "https://folvane.example") {
    compose::ComposedStory story;
    story.story_id = 1;
    compose::ChainFrame frame;
    frame.item_id = 7;
    frame.transform = {1, 0, 0, 1, 100, 50};
    story.frames.push_back(frame);
    story.texts.push_back(std::make_shared<const std::string>("Hello"));
    compose::StoryLine line;
    line.line.x = 0;
    line.line.width = 30;
    line.line.baseline = 10;
    line.line.ascent = 8;
    line.line.descent = 2;
    text_engine::GlyphRun run;
    run.size = 10;
    run.paint = 42 + 1;  // a deleted swatch
    std::vector<text_engine::PlacedGlyph> glyphs;
    for (std::uint32_t i = 0; i < 5; ++i) glyphs.push_back(text_engine::PlacedGlyph{i, 10 + i, 6.0f * i, 6});
    run.glyphs = text_engine::GlyphList(std::move(glyphs));
    line.line.glyph_runs.push_back(run);
    for (std::uint32_t i = 0; i < 5; ++i)
        line.line.clusters.push_back(text_engine::ClusterSpan{i, i + 1, 6.0f * i, 6.0f * (i + 1)});
    line.line.decorations.push_back(text_engine::LineDecoration{0, 30, 2, 0.0f, 0});  // 12 on the page
    line.links = std::make_shared<const std::vector<compose::LinkRange>>(std::vector<compose::LinkRange>{
        compose::LinkRange{1, 3, UrlLink{url}}, compose::LinkRange{9, 12, PageLink{2}}});
    story.lines.push_back(line);
    compose::FootnoteArea area;
    area.frame = 0;
    area.separator = {0, 50, 80};
    story.footnote_areas.push_back(area);
    return story;
}

TEST(TextFrameScene, LineGlyphsDecorationsLinksAndFootnoteRule) {
    Document document;
    const compose::ComposedStory story = one_frame_story();
    std::vector<SceneNode> nodes;
    text_frame_scene(document, story, 1, nodes);
    EXPECT_TRUE(nodes.empty());

    text_frame_scene(document, story, 0, nodes);
    ASSERT_EQ(nodes.size(), 4u);
    const auto& run = std::get<GlyphRunNode>(nodes[0]);
    ASSERT_EQ(run.glyphs.size(), 5u);
    EXPECT_EQ(run.text_of(run.glyphs[1]), "e");
    EXPECT_EQ(run.color, (Color{Process{Cmyk{0, 0, 0, 1}}}));
    EXPECT_EQ(run.transform, (Affine{1, 0, 0, 1, 100, 50}));
    // A thickness of 0 is drawn 0.1 thick.
    const Rect band = *geometry::path_bounds(std::get<PathNode>(nodes[1]).path);
    EXPECT_NEAR(band.y1 - band.y0, 0.1, 1e-6);
    // Only the link range that meets a cluster gives an area: clusters 1 and 2.
    const auto& link = std::get<LinkNode>(nodes[2]);
    EXPECT_EQ(link.area, (Rect{106, 52, 118, 62}));
    const Rect rule = *geometry::path_bounds(std::get<PathNode>(nodes[3]).path);
    EXPECT_NEAR(rule.y1 - rule.y0, 0.5, 1e-9);
    EXPECT_NEAR(rule.x1, 150, 1e-9);
}

// A script address gives no link area, so no export writes it for a reader to follow.
TEST(TextFrameScene, AScriptAddressGivesNoLinkArea) {
    Document document;
    const compose::ComposedStory story = one_frame_story("javascript:alert(1)");
    std::vector<SceneNode> nodes;
    text_frame_scene(document, story, 0, nodes);
    EXPECT_TRUE(std::ranges::none_of(
        nodes, [](const SceneNode& node) { return std::holds_alternative<LinkNode>(node); }));
}

TEST(TextFrameScene, ComposedTextFindsFramesAndOutlinesTakeGlyphRuns) {
    Document document;
    const std::vector<compose::ComposedStory> stories{one_frame_story()};
    const ComposedText text(document, stories);
    EXPECT_TRUE(text.find_frame(7, false, 0));
    EXPECT_FALSE(text.find_frame(7, true, 0));
    EXPECT_FALSE(text.find_frame(8, false, 0));
    const std::vector<SceneNode> outlines = text_to_outlines(document, stories, 7);
    ASSERT_FALSE(outlines.empty());
    EXPECT_TRUE(std::holds_alternative<GlyphRunNode>(outlines[0]));
    EXPECT_TRUE(text_to_outlines(document, stories, 99).empty());
}

// Frames of a story in page order are found from the page asked for, and from any other page too, as
// in a story whose frames are not known to be in page order.
TEST(TextFrameScene, ComposedTextFindsEachFrameOfAStoryInPageOrder) {
    Document document;
    compose::ComposedStory story;
    story.story_id = 1;
    const std::uint64_t pages[] = {0, 1, 1, 2, 4};
    for (std::size_t f = 0; f < std::size(pages); ++f) {
        compose::ChainFrame frame;
        frame.item_id = 10 + f;
        frame.page_index = pages[f];
        frame.x0 = double(f);
        frame.x1 = frame.x0 + 1;
        frame.y1 = 1;
        story.frames.push_back(frame);
    }
    for (const bool in_order : {false, true}) {
        story.frames_in_page_order = in_order;
        const std::vector<compose::ComposedStory> stories{story};
        const ComposedText text(document, stories);
        for (std::size_t f = 0; f < std::size(pages); ++f) {
            for (const std::uint64_t asked : {pages[f], std::uint64_t{3}}) {
                const auto found = text.find_frame(10 + f, false, asked);
                ASSERT_TRUE(found) << f << " asked on page " << asked << ", in order " << in_order;
                EXPECT_EQ(found->box.x0, double(f)) << f << " asked on page " << asked;
            }
        }
        EXPECT_FALSE(text.find_frame(9, false, 0));
        EXPECT_FALSE(text.find_frame(10, true, 0));
    }
}

compose::StoryLine decorated_line(std::uint64_t block, std::uint64_t frame, std::uint64_t column, float x,
                                  float baseline) {
    compose::StoryLine line;
    line.block = block;
    line.chain_frame = frame;
    line.line.column = column;
    line.line.x = x;
    line.line.width = 100;
    line.line.baseline = baseline;
    line.line.ascent = 8;
    line.line.descent = 2;
    return line;
}

std::vector<Rect> path_boxes(const std::vector<SceneNode>& nodes, bool stroked) {
    std::vector<Rect> boxes;
    for (const SceneNode& node : nodes)
        if (const auto* path = std::get_if<PathNode>(&node); path && path->stroke.has_value() == stroked)
            boxes.push_back(*geometry::path_bounds(path->path));
    return boxes;
}

TEST(TextFrameScene, DecorationGroupsFollowColumnsAndFrames) {
    // Paragraph 0 runs from column 0 into column 1 of frame 0, then on into frame 1.
    Document document;
    Story source;
    source.id = 1;
    Para para;
    para.decor->shading = std::optional<ColorRef>{ColorRef{Color{Process{Rgb{1, 1, 0}}}}};
    para.decor->rule_above = ParaRule{true, ColorRef{Color{Process{Rgb{1, 0, 0}}}}, 2, 0};
    para.decor->rule_below = ParaRule{true, ColorRef{Color{Process{Rgb{0, 0, 1}}}}, 4, 0};
    source.blocks.push_back(para);
    document.stories.push_back(source);
    compose::ComposedStory story;
    story.story_id = 1;
    story.frames.resize(2);
    story.texts.push_back(std::make_shared<const std::string>(""));
    for (const compose::StoryLine& line : {decorated_line(0, 0, 0, 0, 10), decorated_line(0, 0, 0, 0, 22),
                                           decorated_line(0, 0, 1, 200, 10), decorated_line(0, 1, 0, 0, 10)})
        story.lines.push_back(line);
    struct Case {
        std::size_t frame;
        std::vector<Rect> fills;  // shadings first, then the rule bands
    };
    const std::vector<Case> cases{
        // Column 0 has the rule above, column 1 neither rule: the paragraph goes on in frame 1.
        {0, {{0, 2, 100, 24}, {200, 2, 300, 12}, {0, 0, 100, 2}}},
        {1, {{0, 2, 100, 12}, {0, 12, 100, 16}}},
    };
    for (const Case& c : cases) {
        std::vector<SceneNode> nodes;
        text_frame_scene(document, story, c.frame, nodes);
        const std::vector<Rect> fills = path_boxes(nodes, false);
        ASSERT_EQ(fills.size(), c.fills.size()) << "frame " << c.frame;
        for (std::size_t i = 0; i < fills.size(); ++i) {
            EXPECT_NEAR(fills[i].x0, c.fills[i].x0, 1e-9) << c.frame << "/" << i;
            EXPECT_NEAR(fills[i].y0, c.fills[i].y0, 1e-9) << c.frame << "/" << i;
            EXPECT_NEAR(fills[i].x1, c.fills[i].x1, 1e-9) << c.frame << "/" << i;
            EXPECT_NEAR(fills[i].y1, c.fills[i].y1, 1e-9) << c.frame << "/" << i;
        }
    }
}

TEST(TextFrameScene, TableRulesOutlineTheFragmentsOfTheFrame) {
    Document document;
    compose::ComposedStory story;
    story.frames.resize(2);
    compose::TableLayout table;
    table.fragments = {{0, 10, 20, 110, 220}, {1, 10, 0, 110, 50}, {0, 10, 300, 110, 400}};
    compose::CellLayout cell;
    cell.left = 10;
    cell.right = 110;
    cell.top = 20;
    cell.bottom = 220;
    cell.props.stroke_width = 0;  // no cell stroke
    table.cells.push_back(cell);
    const auto rules = [&](double width) {
        table.border = width;
        story.table_layouts = {table};
        std::vector<SceneNode> nodes;
        text_frame_scene(document, story, 0, nodes);
        std::vector<std::pair<Rect, SceneStroke>> out;
        for (const SceneNode& node : nodes)
            if (const auto* path = std::get_if<PathNode>(&node); path && path->stroke)
                out.emplace_back(*geometry::path_bounds(path->path), *path->stroke);
        return out;
    };
    EXPECT_TRUE(rules(0).empty());
    EXPECT_TRUE(rules(std::numeric_limits<double>::infinity()).empty());
    const auto drawn = rules(1.5);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].first, (Rect{10, 20, 110, 220}));
    EXPECT_EQ(drawn[1].first, (Rect{10, 300, 110, 400}));
    EXPECT_EQ(drawn[1].second, (SceneStroke{{}, SolidPaint{Process{Cmyk{0, 0, 0, 1}}}, 1.5, false}));
}

// A link in a table cell is an area of its own, as in the story's lines.
TEST(TextFrameScene, ALinkInACellGivesALinkArea) {
    compose::ComposedStory story;
    story.frames.resize(1);
    compose::CellLayout cell;
    cell.props.stroke_width = 0;
    text_engine::ComposedLine line;
    line.baseline = 10;
    line.ascent = 8;
    line.descent = 2;
    line.end = 4;
    for (std::uint32_t i = 0; i < 4; ++i)
        line.clusters.push_back(text_engine::ClusterSpan{i, i + 1, 6.0f * i, 6.0f * (i + 1)});
    cell.lines = {line};
    cell.texts = {"see!"};
    cell.links = {{compose::LinkRange{0, 3, UrlLink{"https://folvane.example"}}}};
    compose::TableLayout table;
    table.cells = {cell};
    story.table_layouts = {table};
    std::vector<SceneNode> nodes;
    text_frame_scene(Document{}, story, 0, nodes);
    ASSERT_EQ(nodes.size(), 1u);
    const auto& link = std::get<LinkNode>(nodes[0]);
    EXPECT_EQ(link.area, (Rect{0, 2, 18, 12}));
    EXPECT_EQ(link.target, (LinkTarget{UrlTarget{"https://folvane.example"}}));
}

}  // namespace
}  // namespace layout::scene
