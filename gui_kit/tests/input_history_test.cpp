#include <gtest/gtest.h>

#include <random>

#include "gui/div.hpp"
#include "gui_kit/input_state.hpp"
#include "gui_kit/tests/kit_harness.hpp"

namespace gui_kit {
namespace {

struct Snapshot {
    std::string text;
    std::size_t anchor, head;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot snapshot(const InputState& s) {
    return {s.text(), s.edit.anchor, s.edit.head};
}

// Steps keep only what they changed: undoing each of many edits anywhere in a text gives back the
// text and selection before it, and redoing them gives the text after each again.
TEST(InputHistory, EveryEditAnywhereIsUndoneAndRedoneExactly) {
    testing::KitHarness h(
        [](gui::Window&, gui::Context<testing::FunctionView>&) { return gui::div().into_element(); });
    InputState s(h.app, true);
    s.set_text("The first line of a text\nand its second, with more words\n\nafter an empty one");
    std::mt19937 random(7);
    std::vector<Snapshot> seen{snapshot(s)};
    const std::string pieces[] = {"", "x", "é", "\n", "two words", "\n\n"};
    for (int i = 0; i < 60; ++i) {
        const std::size_t size = s.text().size();
        std::size_t from = random() % (size + 1), to = random() % (size + 1);
        if (from > to) std::swap(from, to);
        if (to - from > 12) to = from + 12;
        while (from > 0 && (static_cast<unsigned char>(s.text()[from]) & 0xC0) == 0x80) --from;
        while (to < size && (static_cast<unsigned char>(s.text()[to]) & 0xC0) == 0x80) ++to;
        s.edit.anchor = random() % 2 ? from : to;
        s.edit.head = from + to - s.edit.anchor;
        seen.back() = snapshot(s);  // the selection the edit starts from
        if (s.replace(from, to, pieces[random() % std::size(pieces)], false)) seen.push_back(snapshot(s));
    }
    ASSERT_GT(seen.size(), 40u);
    for (std::size_t i = seen.size() - 1; i > 0; --i) {
        ASSERT_TRUE(s.undo());
        EXPECT_EQ(snapshot(s), seen[i - 1]) << "undo to step " << i - 1;
    }
    EXPECT_FALSE(s.undo());
    for (std::size_t i = 1; i < seen.size(); ++i) {
        ASSERT_TRUE(s.redo());
        EXPECT_EQ(s.text(), seen[i].text) << "redo of step " << i;
    }
    EXPECT_FALSE(s.redo());
}

// Typing joins the step of the typing it goes on from, also over a selection it replaces; typing
// elsewhere, or after another edit, starts a step.
TEST(InputHistory, TypingThatGoesOnJoinsItsStep) {
    testing::KitHarness h(
        [](gui::Window&, gui::Context<testing::FunctionView>&) { return gui::div().into_element(); });
    InputState s(h.app, true);
    s.set_text("abc def");
    s.replace(3, 3, "X", true);
    s.replace(4, 4, "Y", true);
    s.replace(5, 7, "Z", true);  // over " d"
    EXPECT_EQ(s.text(), "abcXYZef");
    s.replace(0, 0, "W", true);
    s.replace(9, 9, "!", false);
    s.replace(10, 10, "?", true);
    EXPECT_EQ(s.text(), "WabcXYZef!?");
    const char* undone[] = {"WabcXYZef!", "WabcXYZef", "abcXYZef", "abc def"};
    for (const char* text : undone) {
        ASSERT_TRUE(s.undo());
        EXPECT_EQ(s.text(), text);
    }
    EXPECT_EQ(s.edit.head, 7u) << "the caret where it stood before the first step";
}

}  // namespace
}  // namespace gui_kit
