#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "gui/div.hpp"
#include "gui/headless.hpp"
#include "gui/interface_font.hpp"
#include "gui/tests/harness.hpp"
#include "gui/text.hpp"

namespace gui {
namespace {

TextStyle style_of(float size) {
    TextStyle s;
    s.size = size;
    s.line_height = px(size + 4);
    return s;
}

Font font_of(const TextStyle& s) {
    return {s.families, s.weight, s.italic};
}

TEST(TextSystem, FamilyListFallsBackPerCharacter) {
    auto& system = *testing::test_text_system();
    const Font font{std::make_shared<const std::vector<std::string>>(
                        std::vector<std::string>{"No Such Family", "DejaVu Sans Mono"}),
                    400, false};
    EXPECT_EQ(system.resolved_family(font, U'a'), "DejaVu Sans Mono");
    // Only Inter and DejaVu are pinned: a character outside the mono face comes from another DejaVu face.
    EXPECT_EQ(system.resolved_family(font, U'\u2630').substr(0, 6), "DejaVu");
    const Font bold{font.families, 700, false};
    EXPECT_GT(system.line_width("Hello", bold, 14), 0);
}

// The interface is drawn in Inter; a machine without it draws in its sans-serif.
TEST(TextSystem, InterfaceFontIsInterElseTheSystemSansSerif) {
    const Font regular{interface_font_families(), 400, false};
    EXPECT_EQ(testing::test_text_system()->resolved_family(regular, U'a'), "Inter");
    const auto without_inter =
        headless::pinned_text_system(FOLVANE_SOURCE_DIR "/gui/tests/fonts_without_inter.conf");
    EXPECT_EQ(without_inter->resolved_family(regular, U'a'), "DejaVu Sans");
    EXPECT_EQ(without_inter->resolved_family(Font{interface_font_families(), 700, false}, U'a'),
              "DejaVu Sans");
    EXPECT_GT(without_inter->line_width("Select", regular, 13), 0);
}

TEST(TextSystem, WidthsAreCachedAndAdditive) {
    auto& system = *testing::test_text_system();
    const auto s = style_of(14);
    const float ab = system.line_width("ab", font_of(s), 14);
    const auto before = system.cached_widths();
    EXPECT_FLOAT_EQ(system.line_width("ab", font_of(s), 14), ab);
    EXPECT_EQ(system.cached_widths(), before);
    EXPECT_NEAR(system.line_width("abab", font_of(s), 14), 2 * ab, 0.5);
    EXPECT_NEAR(system.line_width("ab", font_of(s), 28), 2 * ab, 0.5);
}

TEST(TextSystem, WrappingEllipsisAndLineClamp) {
    auto& system = *testing::test_text_system();
    TextStyle s = style_of(10);
    const std::string text = "one two three four five six seven eight";
    const float one_two = system.line_width("one two", font_of(s), 10);

    const TextLayout wrapped = system.layout(text, s, one_two + 1, 16);
    ASSERT_GE(wrapped.lines.size(), 4u);
    EXPECT_EQ(wrapped.lines[0].shaped.text, "one two");
    std::string rejoined;
    for (const auto& line : wrapped.lines) {
        EXPECT_LE(line.shaped.width, one_two + 1) << line.shaped.text;
        rejoined += (rejoined.empty() ? "" : " ") + line.shaped.text;
    }
    EXPECT_EQ(rejoined, text);
    EXPECT_FLOAT_EQ(wrapped.size.height, static_cast<float>(wrapped.lines.size()) * 14);
    EXPECT_FLOAT_EQ(wrapped.lines[1].y, 14);

    const TextLayout unwrapped = system.layout(text, s, std::nullopt, 16);
    EXPECT_EQ(unwrapped.lines.size(), 1u);

    TextStyle ellipsis = s;
    ellipsis.no_wrap = true;
    ellipsis.ellipsis = true;
    const TextLayout cut = system.layout(text, ellipsis, one_two + 1, 16);
    ASSERT_EQ(cut.lines.size(), 1u);
    EXPECT_TRUE(cut.lines[0].shaped.text.ends_with("\xE2\x80\xA6"));
    EXPECT_LE(cut.lines[0].shaped.width, one_two + 1);

    TextStyle clamp = s;
    clamp.line_clamp = 2;
    const TextLayout clamped = system.layout(text, clamp, one_two + 1, 16);
    ASSERT_EQ(clamped.lines.size(), 2u);
    EXPECT_TRUE(clamped.lines[1].shaped.text.ends_with("\xE2\x80\xA6"));
    EXPECT_LE(clamped.lines[1].shaped.width, one_two + 1);

    // Shortened after a whole word; a first word that cannot fit whole is cut.
    const float two_words = system.line_width("Shift keeps\xE2\x80\xA6", font_of(s), s.size);
    const float into_third = system.line_width("Shift keeps th\xE2\x80\xA6", font_of(s), s.size);
    const TextLayout at_word = system.layout("Shift keeps the shape.", ellipsis, into_third + 1, 16);
    EXPECT_EQ(at_word.lines[0].shaped.text, "Shift keeps\xE2\x80\xA6");
    const TextLayout in_word = system.layout("Zurücksetzen", ellipsis, two_words / 2, 16);
    EXPECT_TRUE(in_word.lines[0].shaped.text.starts_with("Zur"));
    EXPECT_TRUE(in_word.lines[0].shaped.text.ends_with("\xE2\x80\xA6"));

    // A word longer than the width stays whole on its own line.
    const TextLayout narrow = system.layout("a extraordinarily b", s, 5, 16);
    ASSERT_EQ(narrow.lines.size(), 3u);
    EXPECT_EQ(narrow.lines[1].shaped.text, "extraordinarily");
}

TEST(TextSystem, WrapsAtLineBreakOpportunitiesBeyondSpaces) {
    auto& system = *testing::test_text_system();
    const TextStyle s = style_of(10);
    const float first = system.line_width("state-", font_of(s), 10);
    const TextLayout wrapped = system.layout("state-of-the-art", s, first + 1, 16);
    ASSERT_GE(wrapped.lines.size(), 2u);
    EXPECT_EQ(wrapped.lines[0].shaped.text, "state-");
}

// The breaks found without a layout are the layout's: lines cut at them, with the spaces at their
// ends dropped, are the lines it draws.
TEST(TextSystem, WrapOffsetsAreTheLayoutsBreaks) {
    auto& system = *testing::test_text_system();
    const TextStyle s = style_of(10);
    const struct {
        std::string text;
        float width;
    } cases[] = {
        {"one two three four five six seven eight", 40},
        {"state-of-the-art and more", 30},
        {"a extraordinarily b", 5},
        {"short", 200},
        {"two  spaces   between\twords and a tab", 50},
        {"Zurücksetzen über Größe und Maß", 60},
    };
    for (const auto& c : cases) {
        const TextLayout laid = system.layout(c.text, s, c.width, 16);
        std::vector<std::string> cut;
        std::size_t start = 0;
        auto take = [&](std::size_t end) {
            while (end > start && (c.text[end - 1] == ' ' || c.text[end - 1] == '\t')) --end;
            cut.push_back(c.text.substr(start, end - start));
        };
        for (const std::size_t next : system.wrap_offsets(c.text, font_of(s), s.size, c.width)) {
            take(next);
            start = next;
        }
        take(c.text.size());
        ASSERT_EQ(cut.size(), laid.lines.size()) << c.text;
        for (std::size_t i = 0; i < cut.size(); ++i) EXPECT_EQ(cut[i], laid.lines[i].shaped.text) << c.text;
    }
}

// Runs come out in visual order: the Latin word is the left run whichever script leads the line.
TEST(TextSystem, BidiRunsAreOrderedVisually) {
    auto& system = *testing::test_text_system();
    const TextStyle s = style_of(14);
    // The space between takes the script and level of the word before it.
    for (const auto& [text, latin_glyphs] :
         {std::pair{"\u05D0\u05D1\u05D2 abc", 3u}, std::pair{"abc \u05D0\u05D1\u05D2", 4u}}) {
        const ShapedLine line = system.shape_line(text, font_of(s), 14);
        ASSERT_EQ(line.runs.size(), 2u) << text;
        EXPECT_LT(line.runs[0].glyphs.front().x, line.runs[1].glyphs.front().x) << text;
        EXPECT_EQ(line.runs[0].glyphs.size(), latin_glyphs) << text;
    }
}

TEST(TextElement, MeasuredThroughTheLayoutAndInheritingStyle) {
    testing::Harness h([](Window&, Context<testing::FunctionView>&) {
        return div()
            .size_full()
            .flex_col()
            .items(Align::Start)
            .text_size(px(20))
            .line_height(px(24))
            .child(div().id("auto").child_text("Hello"))
            .child(div().id("narrow").w(px(60)).child_text("Hello there world"))
            .child(div().id("row").w(px(120)).child(div()
                                                        .id("label")
                                                        .grow()
                                                        .min_w(px(0))
                                                        .whitespace_nowrap()
                                                        .text_ellipsis()
                                                        .overflow_hidden()
                                                        .child_text("A label that is long")))
            .into_element();
    });
    auto input = h.input();
    const float hello =
        h.app.text_system().line_width("Hello", Font{interface_font_families(), 400, false}, 20);
    EXPECT_NEAR(input.bounds_of("auto")->size.width, hello, 0.01);
    EXPECT_FLOAT_EQ(input.bounds_of("auto")->size.height, 24);
    EXPECT_FLOAT_EQ(input.bounds_of("narrow")->size.height, 3 * 24);
    EXPECT_FLOAT_EQ(input.bounds_of("label")->size.width, 120);
    EXPECT_NE(h.dump().find("'A label that is long'"), std::string::npos);
}

// Boxes as wide as their text, worked out through paddings and gaps, may come a rounding error short
// of the text's own width: the texts are still drawn whole. A row of segments, as the controls build.
TEST(TextElement, EllipsisTextsInBoxesOfTheirOwnWidthAreDrawnWhole) {
    const std::vector<std::vector<std::string>> rows = {
        {"Left", "Centre", "Right"}, {"Links", "Zentriert", "Rechts", "Blocksatz", "Alle Zeilen"}};
    const float paddings[] = {0.3f, 8, 9.9f, 12};
    testing::Harness h(
        [&](Window&, Context<testing::FunctionView>&) {
            auto column = div().size_full().flex_col().items(Align::Start).text_size(px(13)).font_weight(500);
            for (const auto& row : rows)
                for (const float padding : paddings) {
                    auto track = div().flex_row().p(px(2)).gap(px(2));
                    for (const std::string& text : row)
                        std::move(track).child(div()
                                                   .flex_row()
                                                   .items_center()
                                                   .p_x(px(padding))
                                                   .min_w(px(48))
                                                   .child(div().min_w(px(0)).flex().items_center().child(
                                                       div()
                                                           .relative()
                                                           .min_w(px(20))
                                                           .whitespace_nowrap()
                                                           .text_ellipsis()
                                                           .overflow_hidden()
                                                           .child_text(text))));
                    std::move(column).child(std::move(track));
                }
            return std::move(column).into_element();
        },
        {600, 400});
    std::size_t drawn = 0;
    for (const auto& primitive : h.window().scene().primitives)
        if (const auto* run = std::get_if<TextRun>(&primitive)) drawn += run->glyphs->size();
    std::size_t whole = 0;
    for (const auto& row : rows)
        for (const std::string& text : row)
            for (const auto& run :
                 h.app.text_system().shape_line(text, Font{interface_font_families(), 500, false}, 13).runs)
                whole += run.glyphs.size() * std::size(paddings);
    EXPECT_EQ(drawn, whole);
}

}  // namespace
}  // namespace gui
