#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/components/menu.hpp"
#include "ui/palette.hpp"

namespace ui::components::menu {
namespace {

struct MenuFixture : ::testing::Test {
    std::vector<MenuEntry> entries;
    std::vector<std::string> ran;
    gui_kit::testing::KitHarness h{[this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
                                       return gui::div()
                                           .p(gui::px(10))
                                           .flex_row()
                                           .items(gui::Align::Start)
                                           .child(gui::div().id("menu").child(menu_element(entries)))
                                           .into_element();
                                   },
                                   {600, 400}};
    MenuItem item(std::string key, std::string label) {
        auto action =
            std::make_shared<const MenuAction>([this, key](gui::Window&, gui::App&) { ran.push_back(key); });
        return MenuItem{key, std::move(label), std::nullopt, action};
    }
    const gui::FrameNode* text_node(std::string_view text) {
        for (const auto& n : h.window().frame_record().nodes) {
            if (n.text == text) return &n;
        }
        return nullptr;
    }
};

TEST_F(MenuFixture, AnEmptyListIsAColumnOfItsMinimumWidth) {
    h.redraw();
    EXPECT_EQ(h.bounds("menu")->size, (gui::Size{200, 0}));
}

TEST_F(MenuFixture, SeparatorsDrawWhereverTheyStandAndLabelsLineUp) {
    MenuItem with_icon = item("cut", "Cut");
    with_icon.icon = gui_kit::icon_index("icons/x.svg");
    with_icon.shortcut = "secondary-shift-s";
    entries = {Separator{}, with_icon, Separator{}, Separator{}, item("copy", "Copy"), Separator{}};
    h.redraw();
    int lines = 0;
    const UiPalette& p = light_palette();
    for (const auto& prim : h.window().scene().primitives) {
        if (const auto* q = std::get_if<gui::Quad>(&prim); q && q->background && q->bounds.size.height == 1 &&
                                                           std::get<gui::Rgba>(*q->background) == p.border)
            ++lines;
    }
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(h.bounds("menu")->size.height, 4 * 9 + 2 * 32);
    EXPECT_EQ(text_node("Cut")->bounds.origin.x, text_node("Copy")->bounds.origin.x);
    EXPECT_NE(text_node("Ctrl+Shift+S"), nullptr);
    ASSERT_TRUE(h.input().click("copy"));
    EXPECT_EQ(ran, (std::vector<std::string>{"copy"}));
}

TEST_F(MenuFixture, ADisabledRowNeitherHighlightsNorActsAndADangerRowKeepsItsColour) {
    MenuItem remove = item("delete", "Delete");
    remove.danger = true;
    remove.disabled = true;
    entries = {remove};
    h.redraw();
    h.input().hover("delete");
    bool highlighted = false, dimmed = false;
    std::optional<gui::Rgba> text;
    for (const auto& prim : h.window().scene().primitives) {
        if (const auto* q = std::get_if<gui::Quad>(&prim);
            q && q->bounds == *h.bounds("delete") && q->background)
            highlighted = true;
        if (const auto* o = std::get_if<gui::PushOpacity>(&prim)) dimmed = dimmed || o->opacity == 0.4f;
        if (const auto* run = std::get_if<gui::TextRun>(&prim)) text = run->color;
    }
    EXPECT_FALSE(highlighted);
    EXPECT_TRUE(dimmed);
    EXPECT_EQ(text, light_palette().danger);
    ASSERT_TRUE(h.input().click("delete"));
    EXPECT_TRUE(ran.empty());
}

TEST_F(MenuFixture, ALongLabelIsFittedAndTheSlotAndBadgeKeepTheirWidths) {
    MenuItem long_row = item("long", std::string(120, 'W'));
    long_row.shortcut = "secondary-k";
    entries = {long_row};
    h.redraw();
    h.redraw();
    EXPECT_EQ(h.bounds("menu")->size.width, 360);
    const auto* badge = text_node("Ctrl+K");
    ASSERT_NE(badge, nullptr);
    EXPECT_GT(badge->bounds.size.width, 20);
    EXPECT_LE(badge->bounds.origin.x + badge->bounds.size.width, h.bounds("menu")->origin.x + 360);
}

TEST(MenuTrigger, DrawsItsElementWhateverTheState) {
    Trigger closed(gui::div().id("t").into_element());
    auto open = std::move(closed).set_open(true);
    EXPECT_TRUE(open.open);
    EXPECT_NE(std::move(open).into_element(), nullptr);
}

}  // namespace
}  // namespace ui::components::menu
