#include "layout/scene/text_frame_scene.hpp"

#include <gtest/gtest.h>

namespace layout::scene {
namespace {

using namespace layout::model;

TEST(GlyphClusterTexts, LigaturesDecompositionsAndInvisibles) {
    // "ffi" as one ligature glyph at 0, then "x" decomposed into two glyphs at 3.
    EXPECT_EQ(glyph_cluster_texts("ffix", {0, 3, 3}), (std::vector<std::string>{"ffi", "x", ""}));
    EXPECT_EQ(glyph_cluster_texts("a\tb\u00AD", {0, 1, 2, 3}), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(glyph_cluster_texts("\u00E9t\u00E9", {0, 3}), (std::vector<std::string>{"\u00E9t", "\u00E9"}));
    // Offsets off the text or inside a character give nothing.
    EXPECT_EQ(glyph_cluster_texts("\u00E9", {1}), (std::vector<std::string>{""}));
    EXPECT_EQ(glyph_cluster_texts("ab", {9}), (std::vector<std::string>{""}));
}

compose::ComposedStory one_frame_story() {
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
    for (std::uint64_t i = 0; i < 5; ++i)
        run.glyphs.push_back(
            text_engine::PlacedGlyph{i, 10 + static_cast<std::uint32_t>(i), 6.0f * i, 10, 6});
    line.line.glyph_runs.push_back(run);
    for (std::uint64_t i = 0; i < 5; ++i)
        line.line.clusters.push_back(text_engine::ClusterSpan{i, i + 1, 6.0f * i, 6.0f * (i + 1)});
    line.line.decorations.push_back(text_engine::LineDecoration{0, 30, 12, 0.0f, 0});
    line.links = std::make_shared<const std::vector<compose::LinkRange>>(
        std::vector<compose::LinkRange>{compose::LinkRange{1, 3, UrlLink{"https://folvane.example"}},
                                        compose::LinkRange{9, 12, PageLink{2}}});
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
    EXPECT_EQ(run.glyphs[1].text, "e");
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

}  // namespace
}  // namespace layout::scene
