#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui/keystroke.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/components/kbd.hpp"
#include "ui/palette.hpp"

namespace ui {
namespace {

TEST(KeystrokeSymbols, OneTableForEveryShortcut) {
    const std::pair<const char*, const char*> cases[] = {
        {"secondary-shift-s", "Ctrl+Shift+S"},
        {"shift-secondary-s", "Ctrl+Shift+S"},
        {"cmd-alt-ctrl-shift-left", "Ctrl+Alt+Shift+\u2190"},
        {"secondary--", "Ctrl+-"},
        {"-", "-"},
        {"ctrl--", "Ctrl+-"},
        {"secondary-", "Ctrl"},
        {"fn-f5", "F5"},
        {"cmd-cmd-k", "Ctrl+K"},
        {"escape", "Esc"},
        {"cmd-enter", "Ctrl+\u21a9"},
        {"space", "Space"},
        {"tab", "Tab"},
        {"alt-=", "Alt+="},
        {"", ""},
        {"Up", "UP"},
        {"up", "\u2191"},
        {"down", "\u2193"},
        {"right", "\u2192"},
        {"delete", "\u2326"},
        {"backspace", "\u232b"},
        {"\u00df", "SS"},
    };
    for (const auto& [text, label] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(keystroke_symbols(text), label);
        // The menus' labels agree wherever the framework parses the keystroke.
        if (auto parsed = gui::parse_keystroke(text)) {
            EXPECT_EQ(gui::keystroke_label(*parsed), label);
        }
    }
    EXPECT_EQ(gui::keystroke_label(*gui::parse_keystroke("cmd-left")), "Ctrl+\u2190");
}

TEST(Kbd, AColouredCapFillsAtAFifthOfItsAlphaWithTextInTheColour) {
    const gui::Rgba color{0.2f, 0.4f, 0.8f, 0.5f};
    std::optional<gui::Rgba> given;
    gui_kit::testing::KitHarness h([&](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        return gui::div()
            .p(gui::px(10))
            .flex_row()
            .child(components::kbd::Kbd{"Ctrl+K", given})
            .into_element();
    });
    const auto fill_and_text = [&] {
        // The cap is the last filled box; its label the only text.
        std::optional<gui::Rgba> fill, text;
        for (const auto& primitive : h.window().scene().primitives) {
            if (const auto* quad = std::get_if<gui::Quad>(&primitive); quad && quad->background)
                fill = std::get<gui::Rgba>(*quad->background);
            if (const auto* run = std::get_if<gui::TextRun>(&primitive); run && !text) text = run->color;
        }
        return std::pair(fill, text);
    };
    auto [plain_fill, plain_text] = fill_and_text();
    EXPECT_EQ(plain_fill, light_palette().subtle);
    EXPECT_EQ(plain_text, light_palette().secondary_text);

    given = color;
    h.redraw();
    auto [fill, text] = fill_and_text();
    ASSERT_TRUE(fill && text);
    EXPECT_EQ(*fill, color.scale_alpha(0.2f));
    EXPECT_EQ(*text, color);
    EXPECT_NE(gui::headless::dump_tree(h.window()).find("'Ctrl+K'"), std::string::npos);
}

}  // namespace
}  // namespace ui
