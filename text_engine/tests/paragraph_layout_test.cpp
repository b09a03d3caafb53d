#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <optional>
#include <tuple>

#include "text_engine/break_items.hpp"
#include "text_engine/font_lookup.hpp"
#include "text_engine/frame_regions.hpp"
#include "text_engine/layout_paragraphs.hpp"
#include "text_engine/paragraph_layout.hpp"
#include "text_engine/tests/test_fonts.hpp"

namespace text_engine {
namespace {

using layout::model::Leading;
using layout::model::TextFormat;

TextFormat mono(float size = 10.0f) {
    TextFormat f;
    f.font.family = "DejaVu Sans Mono";
    f.size = size;
    return f;
}

// 10 pt DejaVu Sans Mono: every character is the same width.
float char_width() {
    static float width = [] {
        FontHandle font = find_font(testing::system_collection(), mono());
        return 10.0f * 1233.0f / font->metrics.units_per_em;
    }();
    return width;
}

ParagraphInput paragraph(const std::string& text, TextFormat format = mono()) {
    ParagraphInput p;
    p.style.leading = Leading::fixed(12.0f);
    p.style.spacing = {0.8f, 1.0f, 1.33f, 0.0f, 0.0f};
    p.style.default_tab = 36.0f;
    p.style.hyphenation.penalty = 50.0f;
    push_styled_text(p, text, format);
    return p;
}

Frame rect_frame(double x0, double y0, double x1, double y1) {
    Frame f;
    f.shape = FrameRect{x0, y0, x1, y1};
    return f;
}

// A frame `chars` characters wide.
Frame columns_of(double chars, double height, std::uint16_t columns = 1, float gutter = 0.0f) {
    Frame f = rect_frame(0, 0, chars * char_width() * columns + gutter * (columns - 1) + 0.01, height);
    f.columns = columns;
    f.gutter = gutter;
    return f;
}

LayoutResult lay(const std::vector<ParagraphInput>& paragraphs, const std::vector<Frame>& frames,
                 LayoutCursor start = {}, const HyphenationContext& hyphenation = {}) {
    return layout_paragraphs(paragraphs, frames, testing::system_collection(), hyphenation, start);
}

std::vector<std::string> line_texts(const LayoutResult& result,
                                    const std::vector<ParagraphInput>& paragraphs) {
    std::vector<std::string> out;
    for (const auto& line : result.lines) {
        const std::string& text = paragraphs[line.paragraph].text;
        out.push_back(text.substr(line.start, line.end - line.start));
    }
    return out;
}

TEST(LayoutParagraphs, EmptyInputsAndEmptyParagraphs) {
    auto nothing = lay({}, {columns_of(10, 100), columns_of(10, 100)}, LayoutCursor{1, 5.0f, 9, -3.0f});
    EXPECT_TRUE(nothing.lines.empty());
    ASSERT_EQ(nothing.frame_line_ranges.size(), 2u);
    EXPECT_EQ(nothing.frame_line_ranges[1].end_line, 0u);
    EXPECT_TRUE(nothing.paragraph_starts.empty());
    EXPECT_EQ(nothing.end_cursor.region, 2u);
    EXPECT_EQ(nothing.end_cursor.carried_space, 0.0f);

    auto empty = lay({paragraph("")}, {columns_of(10, 100)});
    ASSERT_EQ(empty.lines.size(), 1u);
    ASSERT_EQ(empty.lines[0].clusters.size(), 1u);
    EXPECT_EQ(empty.lines[0].clusters[0].x0, empty.lines[0].clusters[0].x1);
    EXPECT_EQ(empty.frame_line_ranges[0].end_line, 1u);
    EXPECT_EQ(empty.overflow.flag, 0u);
}

TEST(LayoutParagraphs, FrameBottomsPassOverNaN) {
    struct Case {
        const char* what;
        std::vector<float> bottoms;  // of frame 0's lines, in order
        float bottom;
    };
    const std::vector<Case> cases = {
        {"NaN first", {NAN, -5.0f}, -5.0f},
        {"NaN between", {-7.0f, NAN, -9.0f}, -7.0f},
        {"only NaN", {NAN}, 0.0f},
        {"largest", {3.0f, 12.0f, 8.0f}, 12.0f},
    };
    for (const Case& c : cases) {
        std::vector<ComposedLine> lines;
        for (float bottom : c.bottoms) {
            ComposedLine line;
            line.baseline = bottom;
            lines.push_back(line);
        }
        ComposedLine elsewhere;
        elsewhere.frame = 1;
        elsewhere.baseline = 100.0f;
        lines.push_back(elsewhere);
        const auto ranges = frame_line_ranges(lines, 2);
        ASSERT_EQ(ranges.size(), 2u);
        EXPECT_EQ(ranges[0].bottom, c.bottom) << c.what;
        EXPECT_EQ(ranges[0].end_line, c.bottoms.size()) << c.what;
        EXPECT_EQ(ranges[1].first_line, c.bottoms.size()) << c.what;
    }
}

TEST(LayoutParagraphs, NumbersAreMadeSafe) {
    ParagraphInput p = paragraph("x");
    EXPECT_FALSE(normalized_paragraph(p));
    p.style.leading = Leading::automatic(NAN);
    p.style.default_tab = 0.5f;
    p.style.spacing.word_max = -3.0f;
    p.spans[0].style.size = 0.0f;
    p.spans[0].style.variations = {{layout::model::make_tag("wght"), 700.0f},
                                   {layout::model::make_tag("wdth"), NAN}};
    auto safe = normalized_paragraph(p);
    ASSERT_TRUE(safe);
    EXPECT_FLOAT_EQ(safe->style.leading.value, 1.2f);
    EXPECT_FLOAT_EQ(safe->style.default_tab, 1.0f);
    EXPECT_FLOAT_EQ(safe->style.spacing.word_max, 0.0f);
    EXPECT_FLOAT_EQ(safe->spans[0].style.size, 0.1f);
    ASSERT_EQ(safe->spans[0].style.variations.size(), 1u);
    p.style.leading = Leading::fixed(NAN);
    p.style.default_tab = INFINITY;
    safe = normalized_paragraph(p);
    EXPECT_FLOAT_EQ(safe->style.leading.value, 12.0f);
    EXPECT_FLOAT_EQ(safe->style.default_tab, 36.0f);
}

TEST(LayoutParagraphs, BreaksPlacesAndSpacesParagraphs) {
    ParagraphInput first = paragraph("aaa bbb ccc ddd");
    first.style.space_before = 50.0f;
    first.style.space_after = 4.0f;
    ParagraphInput second = paragraph("eee");
    second.style.space_before = 6.0f;
    std::vector<ParagraphInput> paragraphs{first, second};
    auto result = lay(paragraphs, {columns_of(8, 1000)});
    EXPECT_EQ(line_texts(result, paragraphs), (std::vector<std::string>{"aaa bbb", "ccc ddd", "eee"}));
    ASSERT_EQ(result.lines.size(), 3u);
    float ascent = result.lines[0].ascent;
    EXPECT_FLOAT_EQ(result.lines[0].baseline, ascent);  // no space before at the top of a region
    EXPECT_FLOAT_EQ(result.lines[1].baseline, ascent + 12.0f);
    EXPECT_FLOAT_EQ(result.lines[2].baseline, ascent + 24.0f + 6.0f + 4.0f);
    EXPECT_EQ(result.lines[0].next_start, 8u);
    EXPECT_EQ(result.paragraph_starts.size(), 2u);
    EXPECT_FLOAT_EQ(result.end_cursor.carried_space, 0.0f);
    EXPECT_FLOAT_EQ(result.frame_line_ranges[0].bottom, result.lines[2].baseline + result.lines[2].descent);

    // Leading: a factor of 20 is held to 10 times the size, a fixed 0 to 0.1.
    ParagraphInput proportional = paragraph("aaa bbb", mono(12.0f));
    proportional.style.leading = Leading::automatic(20.0f);
    auto tall = lay({proportional}, {rect_frame(0, 0, 4 * 1.2 * char_width() + 0.01, 1000)});
    ASSERT_EQ(tall.lines.size(), 2u);
    EXPECT_FLOAT_EQ(tall.lines[1].baseline - tall.lines[0].baseline, 120.0f);
    ParagraphInput zero = paragraph("aaa bbb");
    zero.style.leading = Leading::fixed(0.0f);
    auto flat = lay({zero}, {columns_of(4, 1000)});
    EXPECT_NEAR(flat.lines[1].baseline - flat.lines[0].baseline, 0.1f, 1e-5);
}

TEST(LayoutParagraphs, OverflowStopsWhereTheTextNoLongerFits) {
    std::vector<ParagraphInput> paragraphs{paragraph("aaa bbb ccc"), paragraph("ddd")};
    auto result = lay(paragraphs, {columns_of(3, 30)});  // room for two lines
    EXPECT_EQ(result.overflow.flag, 1u);
    EXPECT_EQ(result.overflow.paragraph, 0u);
    EXPECT_EQ(result.overflow.offset, 8u);
    EXPECT_EQ(result.lines.size(), 2u);
    EXPECT_EQ(result.end_cursor.region, 1u);
}

TEST(LayoutParagraphs, OrphansWidowsAndKeepTogether) {
    // Two frames; the cursor stands low in the first so that only one line fits under it.
    std::vector<Frame> frames{columns_of(3, 40), columns_of(3, 40)};
    LayoutCursor low{1, 24.0f, 0, 0.0f};
    ParagraphInput two = paragraph("aaa bbb");
    two.style.keep.orphans = 2;
    auto moved = lay({two}, frames, low);
    ASSERT_EQ(moved.lines.size(), 2u);
    EXPECT_EQ(moved.lines[0].frame, 1u);
    EXPECT_EQ(moved.lines[1].frame, 1u);

    two.style.keep.orphans = 1;
    auto split = lay({two}, frames, low);
    EXPECT_EQ(split.lines[0].frame, 0u);
    EXPECT_EQ(split.lines[1].frame, 1u);

    // At the top of a region only widows count; n = 2 <= widows 2 is accepted as it is.
    ParagraphInput three = paragraph("aaa bbb ccc");
    three.style.keep.widows = 2;
    auto widow = lay({three}, {columns_of(3, 30), columns_of(3, 40)});
    ASSERT_EQ(widow.lines.size(), 3u);
    EXPECT_EQ(widow.lines[0].frame, 0u);
    EXPECT_EQ(widow.lines[1].frame, 1u);  // the second line moves so that two lines end the paragraph
    EXPECT_EQ(widow.lines[2].frame, 1u);

    ParagraphInput together = paragraph("aaa bbb ccc");
    together.style.keep.together = true;
    auto kept = lay({together}, {columns_of(3, 100), columns_of(3, 100)}, LayoutCursor{1, 80.0f, 0, 0.0f});
    for (const auto& line : kept.lines) EXPECT_EQ(line.frame, 1u);
}

TEST(LayoutParagraphs, KeepWithNextPullsTheParagraphAlong) {
    std::vector<Frame> frames{columns_of(3, 50), columns_of(3, 50)};
    ParagraphInput heading = paragraph("hhh");
    heading.style.keep.with_next = 2;
    ParagraphInput body = paragraph("aaa bbb ccc");
    LayoutCursor start{1, 20.0f, 0, 0.0f};  // heading at 32, body's first line at 44, second past 50
    auto result = lay({heading, body}, frames, start);
    ASSERT_EQ(result.lines.size(), 4u);
    EXPECT_EQ(result.lines[0].frame, 1u);
    EXPECT_EQ(result.lines[1].frame, 1u);

    // A heading at the top of its region stays where it is.
    auto at_top = lay({heading, paragraph("aaa bbb ccc ddd eee")}, frames);
    EXPECT_EQ(at_top.lines[0].frame, 0u);
}

TEST(LayoutParagraphs, DropCaps) {
    ParagraphInput dropped = paragraph("Once upon a time there was");
    dropped.style.drop_cap = layout::model::DropCap{3, 1};
    auto result = lay({dropped}, {columns_of(14, 1000)});
    ASSERT_GE(result.lines.size(), 2u);
    const ComposedLine& first = result.lines[0];
    EXPECT_EQ(first.start, 0u);
    ASSERT_GE(first.glyph_runs.size(), 2u);
    const GlyphRun& cap = first.glyph_runs[0];
    EXPECT_GT(cap.size, 25.0f);
    EXPECT_EQ(cap.glyphs[0].cluster, 0u);
    EXPECT_FLOAT_EQ(cap.glyphs[0].x, 0.0f);
    EXPECT_GT(first.glyph_runs[1].glyphs[0].x, cap.glyphs[0].x + cap.glyphs[0].advance);
    EXPECT_FLOAT_EQ(glyph_y(first, cap, 0), result.lines[2].baseline);
    EXPECT_EQ(first.clusters[0].end, 1u);
    // Lines after the drop-cap lines go back to the left edge.
    if (result.lines.size() > 3) {
        EXPECT_FLOAT_EQ(result.lines[3].glyph_runs[0].glyphs[0].x, 0.0f);
    }

    // Three lines of drop cap on a two-line paragraph sit two line heights under line 0.
    ParagraphInput short_one = paragraph("Once upon");
    short_one.style.drop_cap = layout::model::DropCap{3, 1};
    auto two = lay({short_one}, {columns_of(11, 1000)});
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_FLOAT_EQ(glyph_y(two.lines[0], two.lines[0].glyph_runs[0], 0), two.lines[0].baseline + 24.0f);

    for (auto setting :
         {layout::model::DropCap{1, 1}, layout::model::DropCap{3, 0}, layout::model::DropCap{3, 9}}) {
        ParagraphInput p = paragraph("Once upon");
        p.style.drop_cap = setting;
        auto plain = lay({p}, {columns_of(20, 1000)});
        EXPECT_EQ(plain.lines[0].glyph_runs.size(), 1u);
    }
}

TEST(LayoutParagraphs, VerticalJustification) {
    std::vector<ParagraphInput> paragraphs{paragraph("aaa bbb ccc")};
    using layout::model::VerticalAlign;
    auto place = [&](VerticalAlign mode, double height) {
        Frame f = columns_of(3, height);
        f.vertical_align = mode;
        return lay(paragraphs, {f});
    };
    auto top = place(VerticalAlign::Top, 100);
    float bottom = top.lines[2].baseline + top.lines[2].descent;
    auto centre = place(VerticalAlign::Center, 100);
    EXPECT_NEAR(centre.lines[0].baseline - top.lines[0].baseline, (100 - bottom) / 2, 1e-4);
    EXPECT_NEAR(glyph_y(centre.lines[0], centre.lines[0].glyph_runs[0], 0), centre.lines[0].baseline, 1e-4);
    auto low = place(VerticalAlign::Bottom, 100);
    EXPECT_NEAR(low.lines[2].baseline + low.lines[2].descent, 100.0f, 1e-3);
    auto spread = place(VerticalAlign::Justify, 100);
    EXPECT_NEAR(spread.lines[0].baseline, top.lines[0].baseline, 1e-4);
    EXPECT_NEAR(spread.lines[2].baseline + spread.lines[2].descent, 100.0f, 1e-3);
    auto overflowing = place(VerticalAlign::Justify, 20);
    EXPECT_EQ(overflowing.overflow.flag, 1u);
    EXPECT_FLOAT_EQ(overflowing.lines[0].baseline, top.lines[0].baseline);
    auto single = lay({paragraph("a")}, {[&] {
                          Frame f = columns_of(3, 100);
                          f.vertical_align = VerticalAlign::Justify;
                          return f;
                      }()});
    EXPECT_FLOAT_EQ(single.lines[0].baseline, top.lines[0].baseline);
}

TEST(LayoutParagraphs, FramesWithHolesAndHyphenation) {
    // A square frame with a square hole in its middle: lines beside the hole use the wider side.
    geometry::Path holed{geometry::MoveTo{{0, 0}},     geometry::LineTo{{200, 0}},
                         geometry::LineTo{{200, 200}}, geometry::LineTo{{0, 200}},
                         geometry::ClosePath{},        geometry::MoveTo{{40, 40}},
                         geometry::LineTo{{40, 160}},  geometry::LineTo{{100, 160}},
                         geometry::LineTo{{100, 40}},  geometry::ClosePath{}};
    Frame frame;
    frame.shape = holed;
    std::string words;
    for (int i = 0; i < 60; ++i) words += "word ";
    auto result = lay({paragraph(words)}, {frame});
    bool beside = false;
    for (const auto& line : result.lines) {
        if (line.baseline > 60 && line.baseline < 150) {
            EXPECT_FLOAT_EQ(line.x, 100.0f);
            beside = true;
        } else if (line.baseline < 30) {
            EXPECT_FLOAT_EQ(line.x, 0.0f);
        }
    }
    EXPECT_TRUE(beside);

    // Hyphenation in the document's language: a narrow column needs it.
    ParagraphInput p = paragraph("extraordinary hyphenation");
    p.style.hyphenation.enabled = true;
    p.style.hyphenation.min_before = 2;
    p.style.hyphenation.min_after = 2;
    std::vector<ParagraphInput> paragraphs{p};
    auto hyphenated = lay(paragraphs, {columns_of(9, 1000)}, {}, HyphenationContext{nullptr, "en-US"});
    bool any = false;
    for (const auto& line : hyphenated.lines) {
        if (!line.hyphenated) continue;
        any = true;
        EXPECT_EQ(line.glyph_runs.back().glyphs.back().cluster, line.end);
    }
    EXPECT_TRUE(any);
    auto plain = lay(paragraphs, {columns_of(9, 1000)}, {}, HyphenationContext{nullptr, "pt-BR"});
    for (const auto& line : plain.lines) EXPECT_EQ(line.hyphenated, 0);
}

// A paragraph prepared with its guessed lines' content made ahead lays out as one whose lines are made in
// place; the content made ahead is taken where the lines land as guessed, and not where they land
// elsewhere or break otherwise.
TEST(LayoutPreparedParagraph, LinesMadeAheadAreTakenOnlyWhereTheyComeOutTheSame) {
    using layout::model::Align;
    using layout::model::AlignKind;
    const std::string text =
        "Extraordinary hyphenation\tsits beside words that keep on going for line after line, "
        "so that justification, indents and alignment all have something to work on here.";
    const auto with = [&](auto change) {
        ParagraphInput p = paragraph(text);
        p.style.hyphenation.enabled = true;
        p.style.hyphenation.min_before = 2;
        p.style.hyphenation.min_after = 2;
        change(p);
        return p;
    };
    const ParagraphInput justified =
        with([](ParagraphInput& p) { p.style.align = Align::justify(AlignKind::Left); });
    const ParagraphInput all_justified =
        with([](ParagraphInput& p) { p.style.align = Align::justify(AlignKind::Justify); });
    const ParagraphInput centred = with([](ParagraphInput& p) { p.style.align = Align::center(); });
    const ParagraphInput indented = with([](ParagraphInput& p) {
        p.style.align = Align::right();
        p.style.indent_first = 12.0f;
        p.style.indent_left = 6.0f;
        p.style.indent_right = 9.0f;
    });
    const ParagraphInput underlined = with([&](ParagraphInput& p) {
        TextFormat under = mono();
        under.underline = true;
        p.spans.clear();
        push_styled_text(p, text, under);
        p.style.align = Align::justify(AlignKind::Right);
    });
    const std::vector<TextRegion> guessed = frame_column_regions({columns_of(24, 1000)});
    Frame moved = columns_of(24, 1000);
    moved.shape = FrameRect{30, 0, 30 + 24 * char_width() + 0.01, 1000};
    const std::vector<TextRegion> elsewhere = frame_column_regions({moved});
    const std::vector<TextRegion> narrower = frame_column_regions({columns_of(19, 1000)});
    // Too little narrower to break otherwise, but lines aligned right sit a little further left.
    Frame hair = columns_of(24, 1000);
    hair.shape = FrameRect{0, 0, 24 * char_width() + 0.005, 1000};
    const std::vector<TextRegion> a_hair_narrower = frame_column_regions({hair});
    struct Case {
        const char* name;
        const ParagraphInput* input;
        const std::vector<TextRegion>* regions;
        bool taken;
    };
    const Case cases[] = {
        {"justified", &justified, &guessed, true},
        {"justified to the last line", &all_justified, &guessed, true},
        {"centred", &centred, &guessed, true},
        {"indented on both sides", &indented, &guessed, true},
        {"underlined", &underlined, &guessed, true},
        {"moved right, as wide", &justified, &elsewhere, false},
        {"narrower", &justified, &narrower, false},
        {"aligned right, a hair narrower", &indented, &a_hair_narrower, false},
    };
    const HyphenationContext hyphenation{nullptr, "en-US"};
    const RelayoutRequest request{0, 0, 1};
    for (const Case& c : cases) {
        PreparedParagraph prepared = prepare_paragraph(*c.input, testing::system_collection(), hyphenation);
        guess_line_breaks(prepared, *c.input, guessed.front(), true);
        ASSERT_FALSE(prepared.built_lines.empty()) << c.name;
        LayoutResult ahead;
        LayoutCursor ahead_at;
        layout_prepared_paragraph(0, *c.input, prepared, *c.regions, ahead_at, 0.0f, request, ahead);
        LayoutResult in_place;
        LayoutCursor in_place_at;
        layout_paragraph(0, *c.input, *c.regions, in_place_at, 0.0f, request, testing::system_collection(),
                         hyphenation, in_place);
        ASSERT_EQ(ahead.lines.size(), in_place.lines.size()) << c.name;
        ASSERT_GT(ahead.lines.size(), 3u) << c.name;
        for (std::size_t i = 0; i < ahead.lines.size(); ++i) {
            const ComposedLine& a = ahead.lines[i];
            const ComposedLine& b = in_place.lines[i];
            EXPECT_EQ(std::tie(a.start, a.end, a.x, a.width, a.baseline, a.hyphenated),
                      std::tie(b.start, b.end, b.x, b.width, b.baseline, b.hyphenated))
                << c.name << " line " << i;
            ASSERT_EQ(a.glyph_runs.size(), b.glyph_runs.size()) << c.name << " line " << i;
            for (std::size_t r = 0; r < a.glyph_runs.size(); ++r) {
                const GlyphRun& ra = a.glyph_runs[r];
                const GlyphRun& rb = b.glyph_runs[r];
                EXPECT_EQ(ra.font, rb.font) << c.name;
                const bool shared = i < prepared.built_lines.size() &&
                                    r < prepared.built_lines[i].line.glyph_runs.size() &&
                                    ra.glyphs.shares(prepared.built_lines[i].line.glyph_runs[r].glyphs);
                EXPECT_EQ(shared, c.taken) << c.name << " line " << i;
                ASSERT_EQ(ra.glyphs.size(), rb.glyphs.size()) << c.name << " line " << i;
                for (std::size_t g = 0; g < ra.glyphs.size(); ++g)
                    EXPECT_EQ(PlacedGlyph(ra.glyphs[g]), PlacedGlyph(rb.glyphs[g]))
                        << c.name << " line " << i << " glyph " << g;
            }
            ASSERT_EQ(a.decorations.size(), b.decorations.size()) << c.name;
            for (std::size_t d = 0; d < a.decorations.size(); ++d)
                EXPECT_EQ(std::tie(a.decorations[d].x0, a.decorations[d].x1, a.decorations[d].y),
                          std::tie(b.decorations[d].x0, b.decorations[d].x1, b.decorations[d].y))
                    << c.name;
        }
    }
}

// Lines moved from one place to another are those laid there; where they cannot simply move, none.
TEST(MoveParagraphLines, GivesTheLinesLaidAtTheNewPlaceOrNone) {
    const std::vector<Frame> frames(5, columns_of(20, 60));
    const std::vector<TextRegion> regions = frame_column_regions(frames);
    const std::string text = "one two three four five six seven eight nine ten eleven twelve thirteen";
    ParagraphInput raised = paragraph(text);
    TextFormat up = mono();
    up.baseline_shift = 3.0f;
    raised.spans.clear();
    push_styled_text(raised, text, up);
    ParagraphInput underlined = paragraph(text);
    TextFormat under = mono();
    under.underline = true;
    underlined.spans.clear();
    push_styled_text(underlined, text, under);
    ParagraphInput kept = paragraph(text);
    kept.style.keep.together = true;
    struct Case {
        const char* name;
        const ParagraphInput* input;
        LayoutCursor from;
        LayoutCursor to;
        bool moves;
    };
    const ParagraphInput plain = paragraph(text);
    const Case cases[] = {
        {"lower in the region", &plain, {1, 10.0f, 0, 0.0f}, {1, 22.0f, 0, 0.0f}, true},
        {"to the next region's top", &plain, {1, 10.0f, 0, 0.0f}, {0, 0.0f, 1, 0.0f}, true},
        {"split over two regions", &plain, {0, 0.0f, 0, 0.0f}, {1, 34.0f, 1, 0.0f}, true},
        {"kept together, asks to go on", &kept, {0, 0.0f, 0, 0.0f}, {1, 34.0f, 1, 0.0f}, true},
        {"near the last region", &plain, {0, 0.0f, 0, 0.0f}, {0, 0.0f, 3, 0.0f}, false},
        {"raised glyphs", &raised, {0, 0.0f, 0, 0.0f}, {1, 22.0f, 0, 0.0f}, true},
        {"underlined", &underlined, {1, 10.0f, 0, 0.0f}, {0, 0.0f, 1, 0.0f}, true},
    };
    const RelayoutRequest request{0, 0, 1};
    for (const Case& c : cases) {
        LayoutResult before;
        LayoutCursor at = c.from;
        layout_paragraph(0, *c.input, regions, at, 0.0f, request, testing::system_collection(), {}, before);
        ASSERT_FALSE(before.lines.empty()) << c.name;
        std::vector<const ComposedLine*> earlier;
        for (const auto& line : before.lines) earlier.push_back(&line);

        LayoutResult expected;
        LayoutCursor laid_to = c.to;
        const ParagraphOutcome laid = layout_paragraph(0, *c.input, regions, laid_to, 0.0f, request,
                                                       testing::system_collection(), {}, expected);
        LayoutResult moved;
        LayoutCursor moved_to = c.to;
        const auto outcome =
            move_paragraph_lines(0, *c.input, earlier, regions, moved_to, 0.0f, request, moved);
        ASSERT_EQ(outcome.has_value(), c.moves) << c.name;
        if (!outcome) continue;
        EXPECT_EQ(outcome->index(), laid.index()) << c.name;
        if (!std::holds_alternative<ParagraphDone>(laid)) continue;
        EXPECT_EQ(moved_to.region, laid_to.region) << c.name;
        EXPECT_EQ(moved_to.y, laid_to.y) << c.name;
        ASSERT_EQ(moved.lines.size(), expected.lines.size()) << c.name;
        for (std::size_t i = 0; i < moved.lines.size(); ++i) {
            const ComposedLine& a = moved.lines[i];
            const ComposedLine& b = expected.lines[i];
            EXPECT_EQ(std::tie(a.start, a.end, a.frame, a.column, a.x, a.width, a.baseline),
                      std::tie(b.start, b.end, b.frame, b.column, b.x, b.width, b.baseline))
                << c.name << " line " << i;
            ASSERT_EQ(a.glyph_runs.size(), b.glyph_runs.size()) << c.name;
            for (std::size_t r = 0; r < a.glyph_runs.size(); ++r) {
                const GlyphRun& ra = a.glyph_runs[r];
                const GlyphRun& rb = b.glyph_runs[r];
                // The moved line keeps the earlier line's glyphs, not a copy.
                EXPECT_TRUE(ra.glyphs.shares(earlier[i]->glyph_runs[r].glyphs)) << c.name;
                ASSERT_EQ(ra.glyphs.size(), rb.glyphs.size()) << c.name;
                for (std::size_t g = 0; g < ra.glyphs.size(); ++g)
                    EXPECT_EQ(std::pair(ra.glyphs[g].x, glyph_y(a, ra, g)),
                              std::pair(rb.glyphs[g].x, glyph_y(b, rb, g)))
                        << c.name;
            }
            ASSERT_EQ(a.decorations.size(), b.decorations.size()) << c.name;
            for (std::size_t d = 0; d < a.decorations.size(); ++d)
                EXPECT_EQ(decoration_y(a, a.decorations[d]), decoration_y(b, b.decorations[d])) << c.name;
        }
    }
}

// A paragraph that hyphenates, justified, in a font of the given family.
ParagraphInput hyphenating(const std::string& family) {
    TextFormat format = mono();
    format.font.family = family;
    ParagraphInput p = paragraph(
        "Extraordinary hyphenation keeps on going for line after line, so that justification and "
        "alignment have something to work on.",
        format);
    p.style.hyphenation.enabled = true;
    p.style.hyphenation.min_before = 2;
    p.style.hyphenation.min_after = 2;
    p.style.align = layout::model::Align::justify(layout::model::AlignKind::Left);
    return p;
}

// Items that leave the words' points out break as those with every point do, bit for bit, whether the
// first pass finds the lines or a narrow column needs the points.
TEST(FirstPassBreakItems, BreakAsTheItemsWithEveryPoint) {
    const HyphenationContext hyphenation{nullptr, "en-US"};
    bool hyphenated = false;
    for (const char* family : {"DejaVu Sans Mono", "Liberation Serif"}) {
        const ParagraphInput p = hyphenating(family);
        const ShapedParagraph shaped = shape_paragraph(p, testing::system_collection());
        const std::optional<std::vector<BreakItem>> first_pass = first_pass_break_items(shaped, 0, p.style);
        ASSERT_TRUE(first_pass) << family;
        const std::vector<BreakItem> every = build_break_items(shaped, 0, p.style, hyphenation);
        ASSERT_LT(first_pass->size(), every.size()) << family;
        for (double chars : {8.0, 11.0, 15.0, 24.0, 60.0}) {
            const std::vector<TextRegion> regions = frame_column_regions({columns_of(chars, 1000)});
            const auto lines = [&](const std::vector<BreakItem>& items, bool asks_for_points) {
                BreakerContext context;
                context.text = shaped.text;
                context.positions = &shaped.positions;
                if (asks_for_points) context.with_word_points = [&] { return every; };
                LineSlots slots;
                slots.regions = &regions;
                slots.defaults = {8.0f, 2.0f, 12.0f};
                return break_paragraph(items, context, slots);
            };
            const std::vector<BreakLine> want = lines(every, false);
            const std::vector<BreakLine> got = lines(*first_pass, true);
            ASSERT_EQ(got.size(), want.size()) << family << ", " << chars;
            for (std::size_t i = 0; i < want.size(); ++i) {
                const BreakLine& a = got[i];
                const BreakLine& b = want[i];
                EXPECT_EQ(std::tie(a.start, a.end, a.next, a.hyphenated, a.forced),
                          std::tie(b.start, b.end, b.next, b.hyphenated, b.forced))
                    << family << ", " << chars << ", line " << i;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(a.ratio), std::bit_cast<std::uint32_t>(b.ratio));
                hyphenated = hyphenated || b.hyphenated != 0;
            }
        }
    }
    EXPECT_TRUE(hyphenated);  // some column needed the points
}

// Where a point could count in the first pass, or a paragraph is broken first fit, the items keep them.
TEST(FirstPassBreakItems, NoneWhereThePointsMightCountInTheFirstPass) {
    const struct Case {
        const char* name;
        void (*change)(ParagraphInput&);
    } cases[] = {
        {"hyphenation off", [](ParagraphInput& p) { p.style.hyphenation.enabled = false; }},
        {"points that force a break", [](ParagraphInput& p) { p.style.hyphenation.penalty = kForcedBreak; }},
        {"a single-line composer",
         [](ParagraphInput& p) { p.style.composer = layout::model::Composer::SingleLine; }},
        {"a tab", [](ParagraphInput& p) { push_styled_text(p, "\tmore", mono()); }},
        {"a soft hyphen", [](ParagraphInput& p) { push_styled_text(p, " hy\u00ADphen", mono()); }},
    };
    for (const Case& c : cases) {
        ParagraphInput p = hyphenating("DejaVu Sans Mono");
        c.change(p);
        const ShapedParagraph shaped = shape_paragraph(p, testing::system_collection());
        EXPECT_FALSE(first_pass_break_items(shaped, 0, p.style)) << c.name;
    }
}

}  // namespace
}  // namespace text_engine
