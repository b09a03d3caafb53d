#include <gtest/gtest.h>

#include "text_engine/line_content.hpp"
#include "text_engine/shape_paragraph.hpp"
#include "text_engine/tests/test_fonts.hpp"

namespace text_engine {
namespace {

using layout::model::Spacing;
using layout::model::TabAlignKind;
using layout::model::TabStop;
using layout::model::TextFormat;

TextFormat mono(float size = 10.0f) {
    TextFormat f;
    f.font.family = "DejaVu Sans Mono";
    f.size = size;
    return f;
}

ShapedParagraph shaped_text(const std::string& text, TextFormat format = mono()) {
    ParagraphInput p;
    push_styled_text(p, text, format);
    return shape_paragraph(p, testing::system_collection());
}

// A paragraph of made-up runs without fonts: one glyph per byte, 10 wide.
ShapedParagraph fake_runs(const std::string& text,
                          const std::vector<std::pair<std::uint64_t, std::uint8_t>>& runs) {
    ShapedParagraph p;
    p.text = text;
    p.spans.push_back({text.size(), TextFormat{}});
    std::uint64_t start = 0;
    for (const auto& [end, level] : runs) {
        ShapedRun run;
        run.start = start;
        run.end = end;
        run.level = level;
        run.size = 10.0f;
        for (std::uint64_t c = start; c < end; ++c) run.glyphs.push_back({c, 1, 10.0f, 0.0f, 0.0f, false});
        p.runs.push_back(run);
        start = end;
    }
    p.positions.resize(text.size() + 1);
    return p;
}

struct Line {
    Spacing spacing{0.8f, 1.0f, 1.33f, 0.0f, 0.0f};
    TabContext tabs = sorted_tab_stops({}, 36.0f);
    LineContentInput input;

    ComposedLine build(const ShapedParagraph& shaped, std::uint64_t start, std::uint64_t end) {
        input.start = start;
        input.end = end;
        input.spacing = &spacing;
        input.tabs = &tabs;
        ComposedLine line;
        build_line_content(shaped, input, line);
        return line;
    }
};

float advance_of(const ComposedLine& line, std::uint64_t cluster) {
    for (const auto& run : line.glyph_runs) {
        for (const auto& g : run.glyphs) {
            if (g.cluster == cluster) return g.advance;
        }
    }
    return -1.0f;
}

TEST(LineContent, WordSpacingOnEveryLine) {
    auto shaped = shaped_text("ab cd\u00A0e\u2007f\u202Fg");
    float natural = shaped.positions[3] - shaped.positions[2];
    struct Case {
        bool justified;
        float ratio;
        float desired;
        float factor;
    } cases[] = {{false, 0.0f, 1.2f, 1.2f}, {true, 0.5f, 1.0f, 1.165f}, {true, -1.0f, 1.0f, 0.8f}};
    for (const auto& c : cases) {
        Line l;
        l.spacing.word_desired = c.desired;
        l.input.justified = c.justified;
        l.input.ratio = c.ratio;
        l.input.available = 1000.0f;
        auto line = l.build(shaped, 0, shaped.text.size());
        EXPECT_NEAR(advance_of(line, 2), natural * c.factor, 1e-4) << c.factor;
        EXPECT_NEAR(advance_of(line, 5), natural * c.factor, 1e-4);  // no-break space stretches
        float figure = shaped.positions[11] - shaped.positions[8];
        EXPECT_NEAR(advance_of(line, 8), figure, 1e-4);  // a figure space keeps its width
        float narrow = shaped.positions[15] - shaped.positions[12];
        EXPECT_NEAR(advance_of(line, 12), narrow, 1e-4);
    }
}

TEST(LineContent, LetterSpacingFillsAJustifiedLine) {
    auto shaped = shaped_text("abcd");
    Line l;
    l.spacing.letter_max = 0.05f;
    l.input.justified = true;
    l.input.available = 100.0f;
    l.input.max_size = 10.0f;
    auto line = l.build(shaped, 0, 4);
    const auto& glyphs = line.glyph_runs.at(0).glyphs;
    float natural = shaped.positions[1];
    EXPECT_NEAR(glyphs[0].advance, natural + 0.5f, 1e-4);
    EXPECT_NEAR(glyphs[3].advance, natural, 1e-4);  // nothing after the last cluster
    l.input.justified = false;
    EXPECT_NEAR(l.build(shaped, 0, 4).glyph_runs[0].glyphs[0].advance, natural, 1e-4);
}

TEST(LineContent, RunsInVisualOrderAndClusterCarets) {
    auto shaped = fake_runs("abcdefghij", {{2, 0}, {4, 1}, {6, 1}, {8, 2}, {10, 0}});
    Line l;
    l.input.available = 1000.0f;
    auto line = l.build(shaped, 0, 10);
    std::vector<std::uint64_t> order;
    for (const auto& run : line.glyph_runs) order.push_back(run.glyphs.front().cluster / 2);
    EXPECT_EQ(order, (std::vector<std::uint64_t>{0, 3, 2, 1, 4}));

    // One glyph standing for three letters gives three carets of a third each.
    ShapedParagraph ligature = fake_runs("ffi", {{3, 0}});
    ligature.runs[0].glyphs = {{0, 7, 30.0f, 0.0f, 0.0f, false}};
    auto lig = l.build(ligature, 0, 3);
    ASSERT_EQ(lig.clusters.size(), 3u);
    EXPECT_FLOAT_EQ(lig.clusters[1].x0, 10.0f);
    EXPECT_FLOAT_EQ(lig.clusters[1].x1, 20.0f);
    EXPECT_EQ(lig.clusters[2].start, 2u);

    // A centred line wider than its measure starts left of the indent.
    Line centred;
    centred.input.alignment = LineAlignment::Center;
    centred.input.available = 50.0f;
    centred.input.origin = 100.0f;
    auto wide = centred.build(fake_runs("abcdefghij", {{10, 0}}), 0, 10);
    EXPECT_FLOAT_EQ(wide.glyph_runs[0].glyphs[0].x, 75.0f);
    // An empty line still has a caret, at the right for a right-aligned one.
    centred.input.alignment = LineAlignment::Right;
    auto empty = centred.build(fake_runs("", {}), 0, 0);
    ASSERT_EQ(empty.clusters.size(), 1u);
    EXPECT_FLOAT_EQ(empty.clusters[0].x0, 150.0f);
}

// Lines of one glyph a character keep no caret spans: the glyphs give them, the same as those made.
TEST(LineContent, CaretSpansFollowFromOneGlyphACharacter) {
    struct Case {
        const char* what;
        std::string text;
        bool hyphenated;
        std::vector<ClusterSpan> spans;
    };
    const std::vector<Case> cases = {
        {"plain", "abc", false, {{0, 1, 0.0f, 10.0f, 0}, {1, 2, 10.0f, 20.0f, 0}, {2, 3, 20.0f, 30.0f, 0}}},
        // The hyphen has no caret of its own: it stands after the line's last character.
        {"hyphenated",
         "abc",
         true,
         {{0, 1, 0.0f, 10.0f, 0}, {1, 2, 10.0f, 20.0f, 0}, {2, 3, 20.0f, 30.0f, 0}}},
    };
    for (const Case& c : cases) {
        Line l;
        l.input.available = 1000.0f;
        l.input.hyphenated = c.hyphenated;
        auto line = l.build(shaped_text(c.text), 0, c.text.size());
        const auto spans = line_clusters(line);
        ASSERT_EQ(spans.size(), c.spans.size()) << c.what;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].start, c.spans[i].start) << c.what << " " << i;
            EXPECT_EQ(spans[i].end, c.spans[i].end) << c.what << " " << i;
            EXPECT_NEAR(spans[i].x0, c.spans[i].x0 * 0.602f, 0.01f) << c.what << " " << i;
            EXPECT_NEAR(spans[i].x1, c.spans[i].x1 * 0.602f, 0.01f) << c.what << " " << i;
        }
        EXPECT_TRUE(line.clusters.empty()) << c.what;
        // Kept apart, the spans are the same.
        keep_line_clusters(line);
        ASSERT_EQ(line.clusters.size(), spans.size()) << c.what;
        for (std::size_t i = 0; i < spans.size(); ++i) EXPECT_EQ(line.clusters[i].x1, spans[i].x1) << c.what;
        EXPECT_EQ(line_clusters(line).size(), spans.size()) << c.what;
    }
}

TEST(LineContent, HyphensTabsAndLeaders) {
    TextFormat hebrew = mono();
    hebrew.font.family = "DejaVu Sans";
    auto rtl = shaped_text("\u05D0\u05D1\u05D2\u05D3", hebrew);
    Line l;
    l.input.available = 1000.0f;
    l.input.hyphenated = true;
    auto line = l.build(rtl, 0, 4);
    ASSERT_FALSE(line.glyph_runs.empty());
    EXPECT_EQ(line.glyph_runs[0].glyphs.front().cluster, 4u);  // the hyphen at the visual left

    auto tabbed = shaped_text("1\t2\t12.5");
    Line t;
    t.tabs = sorted_tab_stops({TabStop{60.0f, {TabAlignKind::Left}, U'.'},
                               TabStop{100.0f, {TabAlignKind::Decimal, U'.'}, std::nullopt}},
                              36.0f);
    t.input.available = 1000.0f;
    auto set = t.build(tabbed, 0, tabbed.text.size());
    float digit = tabbed.positions[1];
    float x_of_2 = -1.0f, x_of_point = -1.0f;
    for (const auto& g : set.glyph_runs[0].glyphs) {
        if (g.cluster == 2) x_of_2 = g.x;
        if (g.cluster == 6) x_of_point = g.x;
    }
    EXPECT_NEAR(x_of_2, 60.0f, 1e-3);
    EXPECT_NEAR(x_of_point, 100.0f, 1e-3);
    ASSERT_EQ(set.glyph_runs.size(), 2u);  // the leader's run follows the text
    const auto& dots = set.glyph_runs[1].glyphs;
    ASSERT_FALSE(dots.empty());
    float b = dots[0].advance;
    EXPECT_NEAR(dots[0].x, digit + b / 2.0f, 1e-3);
    EXPECT_LE(dots.back().x + b, 60.0f - b / 2.0f + 1e-3);
    EXPECT_EQ(dots.size(), static_cast<std::size_t>(std::floor((60.0f - digit - b) / b)) + 0u);
}

}  // namespace
}  // namespace text_engine
