#include <gtest/gtest.h>
#include <hb.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text_engine/layout_paragraphs.hpp"
#include "text_engine/tests/test_fonts.hpp"

namespace text_engine {
namespace {

using layout::model::AlignKind;
using layout::model::TextFormat;

TextFormat face(const char* family, float size) {
    TextFormat f;
    f.font.family = family;
    f.size = size;
    return f;
}

std::string words(std::size_t n, std::size_t seed) {
    static const char* list[] = {"quiet",  "river",  "stone",           "lantern", "harbour",
                                 "meadow", "copper", "extraordinarily", "window",  "a"};
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out += ' ';
        out += list[(i * 7 + seed) % 10];
    }
    return out;
}

std::string repeated(const std::string& text, std::size_t times) {
    std::string out = text;
    for (std::size_t i = 1; i < times; ++i) out += " " + text;
    return out;
}

ParagraphInput paragraph(const std::string& text, const TextFormat& format) {
    ParagraphInput p;
    p.style.leading = layout::model::Leading::fixed(format.size * 1.2f);
    p.style.spacing = {0.8f, 1.0f, 1.33f, 0.0f, 0.0f};
    p.style.default_tab = 36.0f;
    push_styled_text(p, text, format);
    return p;
}

// A list item's hanging label: the text at `left`, the label `hang` before it, a tab between.
ParagraphInput list_item(const std::string& label, const std::string& text, const TextFormat& format,
                         float left = 72.0f, float hang = 24.0f) {
    ParagraphInput p = paragraph(label + "\t" + text, format);
    p.style.indent_left = left;
    p.style.indent_first = -hang;
    p.style.tabs.push_back(layout::model::TabStop{hang, {}, std::nullopt});
    return p;
}

// How far a line's glyphs reach past the right of its measure, by advance and by ink; its trailing
// spaces are left out, a hyphen counts.
struct Reach {
    float advance = -1e9f;
    float ink = -1e9f;
};

Reach reach_past_measure(const ParagraphInput& p, const ComposedLine& line) {
    Reach reach;
    const float right = line.x + line.width - p.style.indent_right;
    for (const GlyphRun& run : line.glyph_runs) {
        const float scale = run.size / run.font->metrics.units_per_em * run.h_scale;
        for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
            const PlacedGlyph g = run.glyphs[i];
            const bool hyphen = line.hyphenated && g.cluster == line.end;
            if ((g.cluster >= line.end && !hyphen) ||
                p.text[std::min<std::size_t>(g.cluster, p.text.size() - 1)] == ' ')
                continue;
            hb_glyph_extents_t extents{};
            hb_font_get_glyph_extents(run.font->face->hb_font(), g.glyph, &extents);
            reach.advance = std::max(reach.advance, g.x + g.advance - right);
            reach.ink = std::max(reach.ink,
                                 g.x + static_cast<float>(extents.x_bearing + extents.width) * scale - right);
        }
    }
    return reach;
}

void expect_lines_within(const ParagraphInput& p, double width, const std::string& name,
                         std::vector<Frame> frames = {}) {
    if (frames.empty()) {
        Frame frame;
        frame.shape = FrameRect{0, 0, width, 5000};
        frames.push_back(frame);
    }
    const LayoutResult result = layout_paragraphs({p}, frames, testing::system_collection(), {}, {});
    ASSERT_GT(result.lines.size(), 1u) << name;
    for (std::size_t i = 0; i < result.lines.size(); ++i) {
        const ComposedLine& line = result.lines[i];
        const Reach reach = reach_past_measure(p, line);
        const std::string shown = p.text.substr(line.start, line.end - line.start);
        EXPECT_LE(reach.advance, 0.01f) << name << ", line " << i << ": " << shown;
        EXPECT_LE(reach.ink, 0.01f) << name << ", line " << i << ": " << shown;
    }
}

// Ragged, aligned and justified lines, indents of every sign and list labels: each line's glyphs end
// within its measure. Ragged lines the breaker fitted by narrowing their spaces once kept them wide,
// and a last letter kerned against the space after it was measured kerned but shown without.
TEST(LineMeasure, EveryLineFitsItsMeasure) {
    struct Case {
        const char* name;
        ParagraphInput paragraph;
        double width;
    };
    const TextFormat serif12 = face("Liberation Serif", 12.0f);
    const TextFormat serif18 = face("Liberation Serif", 18.0f);
    const auto with = [](ParagraphInput p, auto&& change) {
        change(p.style);
        return p;
    };
    using Style = layout::model::ParaStyle;
    std::vector<Case> cases = {
        {"ragged", paragraph(words(120, 2), serif18), 300},
        {"ragged, right indent",
         with(paragraph(words(120, 2), serif18), [](Style& s) { s.indent_right = 30; }), 300},
        {"right aligned",
         with(paragraph(words(120, 2), serif18), [](Style& s) { s.align.kind = AlignKind::Right; }), 270},
        {"centred",
         with(paragraph(words(120, 2), serif18), [](Style& s) { s.align.kind = AlignKind::Center; }), 270},
        {"justified",
         with(paragraph(words(120, 2), serif18), [](Style& s) { s.align.kind = AlignKind::Justify; }), 270},
        {"first line in", with(paragraph(words(120, 1), serif18), [](Style& s) { s.indent_first = 30; }),
         270},
        {"first line out",
         with(paragraph(words(120, 2), serif18),
              [](Style& s) {
                  s.indent_left = 30;
                  s.indent_first = -30;
              }),
         300},
        {"hanging label", list_item("3.", words(120, 0), serif12), 328},
        {"hanging label, justified",
         with(list_item("3.", words(120, 0), serif12), [](Style& s) { s.align.kind = AlignKind::Justify; }),
         328},
        {"label wider than its hang", list_item("xxviii.", words(120, 0), serif12), 328},
        {"label, letters spaced",
         with(list_item("1.", words(60, 3), face("Liberation Serif", 8.0f)),
              [](Style& s) {
                  s.align.kind = AlignKind::Justify;
                  s.spacing.letter_max = 0.05f;
              }),
         268},
        {"a kern against the space after the line's last word",
         with(paragraph(repeated("lantern lantern LAVA", 8), face("Liberation Serif", 26.0f)),
              [](Style& s) { s.align.kind = AlignKind::Justify; }),
         350},
        {"words before a tab, justified",
         with(paragraph("a a a a a a a a a a a a a a a\t" + words(60, 3), serif12),
              [](Style& s) { s.align.kind = AlignKind::Justify; }),
         228},
    };
    for (const Case& c : cases) expect_lines_within(c.paragraph, c.width, c.name);
}

// Beside a slanted wrap, lines of a few large words land lower than the breaker first guessed, where
// the room is narrower: each line is set in the slot it was broken for. Breaking once more, as before,
// could still leave lines 5 to 60 pt into the wrap.
TEST(LineMeasure, LinesBesideASlantedWrapFitTheirSlots) {
    const TextFormat text = face("Liberation Serif", 10.0f);
    TextFormat large = text;
    large.size = 30.0f;
    ParagraphInput p = paragraph("", text);
    p.style.leading = layout::model::Leading::automatic(1.2f);
    p.spans.clear();
    for (std::size_t i = 0; i < 160; ++i)
        push_styled_text(p, (i ? " " : "") + words(1, i * 3), i % 11 == 5 ? large : text);
    for (const double width : {240.0, 300.0, 360.0}) {
        Frame frame;
        frame.shape = FrameRect{0, 0, width, 5000};
        frame.exclusions.push_back(
            geometry::Path{geometry::MoveTo{{width * 0.9, 20}}, geometry::LineTo{{width + 10, 20}},
                           geometry::LineTo{{width + 10, 420}}, geometry::LineTo{{width * 0.5, 420}},
                           geometry::ClosePath{}});
        const LayoutResult result = layout_paragraphs({p}, {frame}, testing::system_collection(), {}, {});
        for (const ComposedLine& line : result.lines) {
            const std::string shown = p.text.substr(line.start, line.end - line.start);
            const bool one_word = shown.find(' ') == std::string::npos;  // may be wider than any slot
            if (!one_word) {
                EXPECT_LE(reach_past_measure(p, line).advance, 0.01f) << width << ": " << shown;
            }
        }
    }
}

// A measure too narrow for some words: those words stand alone past it, and no other line does.
// The last pass once let a line run on past its first break, and set most of the paragraph on it.
TEST(LineMeasure, OnlyAWordWiderThanTheMeasureOverflowsIt) {
    const ParagraphInput p = paragraph(words(60, 0), face("DejaVu Sans", 14.0f));
    Frame frame;
    frame.shape = FrameRect{0, 0, 100, 5000};
    const LayoutResult result = layout_paragraphs({p}, {frame}, testing::system_collection(), {}, {});
    std::size_t overfull = 0;
    for (const ComposedLine& line : result.lines) {
        if (reach_past_measure(p, line).advance <= 0.01f) continue;
        ++overfull;
        EXPECT_EQ(p.text.substr(line.start, line.end - line.start), "extraordinarily");
    }
    EXPECT_GT(overfull, 0u);
}

}  // namespace
}  // namespace text_engine
