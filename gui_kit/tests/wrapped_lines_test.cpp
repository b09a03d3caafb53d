#include "gui_kit/wrapped_lines.hpp"

#include <gtest/gtest.h>

#include "gui/interface_font.hpp"
#include "gui_kit/tests/kit_harness.hpp"

namespace gui_kit {
namespace {

WrapStyle narrow() {
    return WrapStyle{gui::Font{gui::interface_font_families(), 400, false}, 13, 160, true};
}

std::string paragraphs(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += '\n';
        text +=
            "Paragraph " + std::to_string(i) + " holds words enough to wrap twice at this width, and more.";
    }
    return text;
}

// Each edit wraps the hard lines it reached, no others, and gives the lines a fresh wrap of the whole
// text gives.
TEST(WrappedLines, AnEditWrapsOnlyTheLinesItReachedAndMatchesAFullWrap) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> edit;
        std::size_t wrapped;
    };
    const Case cases[] = {
        {"a word typed inside a paragraph",
         [](std::string& t) { t.insert(t.find("Paragraph 4") + 12, "more "); }, 1},
        {"a line feed splits a paragraph", [](std::string& t) { t.insert(t.find("Paragraph 4") + 12, "\n"); },
         2},
        {"a line feed removed joins two", [](std::string& t) { t.erase(t.find("\nParagraph 5"), 1); }, 1},
        {"typing at the start", [](std::string& t) { t.insert(0, "x"); }, 1},
        {"typing at the end", [](std::string& t) { t += " end"; }, 1},
        {"a line feed at the end", [](std::string& t) { t += "\n"; }, 2},
        {"a stretch over three paragraphs deleted",
         [](std::string& t) {
             const auto from = t.find("wrap", t.find("Paragraph 2"));
             t.erase(from, t.find("Paragraph 5") + 3 - from);
         },
         1},
        {"one of two equal paragraphs deleted",
         [](std::string& t) {
             t.replace(t.find("Paragraph 7"), t.find('\n', t.find("Paragraph 7")) - t.find("Paragraph 7"),
                       "same\nsame");
         },
         2},
        {"typing into an empty line", [](std::string& t) { t.insert(t.find("\n\nParagraph 9") + 1, "x"); },
         1},
        {"an empty line removed", [](std::string& t) { t.erase(t.find("\n\nParagraph 9"), 1); }, 1},
        {"everything deleted", [](std::string& t) { t.clear(); }, 1},
    };
    gui::TextSystem& system = *testing::pinned_fonts();
    for (const auto& c : cases) {
        WrappedLines kept;
        std::string text = paragraphs(10);
        text.insert(text.find("Paragraph 9"), "\n");  // an empty line before the last
        const auto& before = kept.lines(text, narrow(), system);
        ASSERT_GT(before.size(), 20u) << "every paragraph wraps";
        c.edit(text);
        const auto& after = kept.lines(text, narrow(), system);
        EXPECT_EQ(after, wrap_text(text, narrow(), system)) << c.name;
        EXPECT_EQ(kept.last_wrapped(), c.wrapped) << c.name;
    }
}

TEST(WrappedLines, AnUnchangedTextWrapsNothingAndANewWidthWrapsItAll) {
    gui::TextSystem& system = *testing::pinned_fonts();
    WrappedLines kept;
    const std::string text = paragraphs(5);
    (void)kept.lines(text, narrow(), system);
    (void)kept.lines(text, narrow(), system);
    EXPECT_EQ(kept.last_wrapped(), 0u);
    WrapStyle wider = narrow();
    wider.room = 320;
    EXPECT_EQ(kept.lines(text, wider, system), wrap_text(text, wider, system));
    EXPECT_EQ(kept.last_wrapped(), 5u);
}

// Wrapped lines end before the spaces they break after, and the next starts after them.
TEST(WrappedLines, AWrappedLineShowsItsWordsAndTheNextStartsAfterTheSpaces) {
    gui::TextSystem& system = *testing::pinned_fonts();
    const std::string text = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu\n\nnu";
    const auto lines = wrap_text(text, narrow(), system);
    ASSERT_GE(lines.size(), 4u);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const VisualLine& l = lines[i];
        if (l.next != l.end + 1) {
            EXPECT_NE(text[l.end - 1], ' ') << i;
        }
        EXPECT_EQ(lines[i + 1].start, l.next) << i;
    }
    EXPECT_EQ(lines.back(), (VisualLine{text.size() - 2, text.size(), text.size() + 1}));
    EXPECT_EQ(lines[lines.size() - 2], (VisualLine{text.size() - 3, text.size() - 3, text.size() - 2}))
        << "the empty line";
    EXPECT_EQ(line_of(lines, text.size()), lines.size() - 1);
    EXPECT_EQ(line_of(lines, lines[1].start), 1u) << "at a wrap, the next line";
}

}  // namespace
}  // namespace gui_kit
