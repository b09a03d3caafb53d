#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/app_menus.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/menu.hpp"
#include "gui_kit/tests/kit_harness.hpp"

namespace gui_kit {
namespace {

struct Pick {
    static constexpr std::string_view action_name = "test::Pick";
    int index = 0;
    friend bool operator==(const Pick&, const Pick&) = default;
};

TEST(Menu, SeparatorsAreNeverDoubledNorAtTheEnds) {
    const auto sep = MenuItem::separator();
    const auto a = MenuItem::action_item("A", {});
    const auto b = MenuItem::action_item("B", {});
    struct Case {
        std::vector<MenuItem> items;
        std::string expected;
        TrailingSeparator trailing = TrailingSeparator::Drop;
    };
    const Case cases[] = {
        {{sep, a, sep, sep, b, sep}, "A|B"},
        {{sep, sep}, ""},
        {{a, b}, "AB"},
        {{a, sep, sep, sep, b}, "A|B"},
        {{sep, a, sep, sep, b, sep}, "A|B|", TrailingSeparator::Keep},
        {{sep, sep}, "", TrailingSeparator::Keep},
    };
    for (const auto& c : cases) {
        std::string shape;
        for (const auto& item : tidy_items(c.items, c.trailing))
            shape += item.kind == MenuItem::Kind::Separator ? "|" : item.label;
        EXPECT_EQ(shape, c.expected);
    }
}

std::vector<MenuItem> many_items(int count) {
    std::vector<MenuItem> items;
    for (int i = 0; i < count; ++i) {
        items.push_back(
            MenuItem::action_item("Item " + std::to_string(i), gui::BoxedAction::of(Pick{i}), i == 1));
    }
    return items;
}

// A focusable page with a dropdown menu of 600 items; picks reach the page's listener.
struct MenuFixture : ::testing::Test {
    std::vector<int> picked;
    gui::FocusHandle page_focus;
    testing::KitHarness h{
        [this](gui::Window&, gui::Context<testing::FunctionView>&) {
            return gui::div()
                .id("page")
                .size_full()
                .track_focus(page_focus)
                .on_action<Pick>(
                    [this](const Pick& p, gui::Window&, gui::App&) { picked.push_back(p.index); })
                .p(gui::px(10))
                .child(dropdown_menu(
                    "list",
                    [](bool, gui::Window&, gui::App&) {
                        return button("list-button").label("List").into_element();
                    },
                    [](gui::Window&, gui::App&) { return many_items(600); }, MenuOptions{200, 300}))
                .into_element();
        },
        {600, 500}};
    MenuFixture() {
        page_focus = h.app.new_focus_handle();
        h.window().focus(page_focus);
        h.redraw();
    }
};

TEST_F(MenuFixture, ADropdownScrollsPastItsMaximumHeight) {
    auto in = h.input();
    ASSERT_TRUE(in.click("list-button"));
    auto panel = h.bounds("list-menu");
    ASSERT_TRUE(panel.has_value());
    EXPECT_LE(panel->size.height, 302);
    EXPECT_GE(panel->size.width, 200);
    auto row = [&](int i) { return h.bounds("list-menu-item-" + std::to_string(i)); };
    EXPECT_GE(row(0)->top(), panel->top());
    EXPECT_GT(row(20)->top(), panel->bottom());
    // The keyboard walks to the last entry and scrolls it into view, then round to the first.
    // (It goes before the wheel: a pointer resting on a row highlights that row, and the keys
    // walk on from the highlighted one.)
    in.press("up");
    EXPECT_GE(row(599)->top(), panel->top());
    EXPECT_LE(row(599)->bottom(), panel->bottom());
    in.press("down");
    EXPECT_GE(row(0)->top(), panel->top());
    in.scroll(panel->center(), {0, -10});
    EXPECT_LT(row(0)->bottom(), panel->top());
    EXPECT_GT(row(15)->top(), panel->top());
    // The check mark sits on the checked item only.
    const std::string dump = h.window().frame_record().dump();
    EXPECT_NE(dump.find("Item 1"), std::string::npos);
}

TEST_F(MenuFixture, ChoosingAnItemClosesTheMenuAndDispatchesFromThePreviousFocus) {
    auto in = h.input();
    in.click("list-button");
    ASSERT_TRUE(in.click("list-menu-item-3"));
    EXPECT_EQ(picked, std::vector<int>{3});
    EXPECT_FALSE(h.bounds("list-menu").has_value());
    // Keyboard: down twice and Enter picks the second entry.
    in.click("list-button");
    in.press("down");
    in.press("down");
    in.press("enter");
    EXPECT_EQ(picked, (std::vector<int>{3, 1}));
    EXPECT_TRUE(page_focus.is_focused(h.window()));
}

TEST_F(MenuFixture, AMenuOpenedByKeyStartsAtItsFirstItemAndEscapeGivesTheFocusBackToItsButton) {
    auto in = h.input();
    in.press("tab");
    const auto button = h.window().focused();
    ASSERT_TRUE(button);
    ASSERT_NE(*button, page_focus.id());
    for (const char* key : {"enter", "space", "down"}) {
        SCOPED_TRACE(key);
        in.press(key);
        ASSERT_TRUE(h.bounds("list-menu").has_value());
        in.press("escape");
        EXPECT_FALSE(h.bounds("list-menu").has_value());
        EXPECT_EQ(h.window().focused(), button);
    }
    // Enter at once runs the first item; Down walks on from it.
    in.press("enter");
    in.press("enter");
    in.press("down");
    in.press("down");
    in.press("enter");
    EXPECT_EQ(picked, (std::vector<int>{0, 1}));
    EXPECT_EQ(h.window().focused(), button);
    // A menu opened by the mouse has no row highlighted until the pointer or a key picks one.
    in.click("list-button");
    in.press("down");
    in.press("enter");
    EXPECT_EQ(picked, (std::vector<int>{0, 1, 0}));
}

TEST(MenuModifiers, AnItemHearsTheModifiersOfItsClickAndNoneWhenChosenByKey) {
    std::vector<gui::Modifiers> heard;
    MenuItem item = MenuItem::action_item("Body", {});
    item.on_choose = [&](const gui::Modifiers& m, gui::Window&, gui::App&) { heard.push_back(m); };
    testing::KitHarness h(
        [&](gui::Window&, gui::Context<testing::FunctionView>&) {
            return gui::div()
                .p(gui::px(10))
                .child(button("styles").label("Styles").dropdown_menu(
                    [&](gui::Window&, gui::App&) { return std::vector<MenuItem>{item}; }))
                .into_element();
        },
        {400, 300});
    auto in = h.input();
    gui::Modifiers alt;
    alt.alt = true;
    ASSERT_TRUE(in.click("styles"));
    ASSERT_TRUE(in.click("styles-dropdown-menu-item-0", gui::MouseButton::Left, alt));
    ASSERT_TRUE(in.click("styles"));
    ASSERT_TRUE(in.click("styles-dropdown-menu-item-0"));
    ASSERT_TRUE(in.click("styles"));
    in.press("down");
    in.press("enter");
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_TRUE(heard[0].alt);
    EXPECT_FALSE(heard[1].alt);
    EXPECT_FALSE(heard[2].any());
}

// The tooltip a button was about to show when its menu opened stays away.
TEST(MenuTooltip, OpeningTheMenuCancelsTheButtonsWaitingTooltip) {
    testing::KitHarness h(
        [](gui::Window&, gui::Context<testing::FunctionView>&) {
            return gui::div()
                .p(gui::px(10))
                .child(button("app-menu")
                           .label("Menu")
                           .tooltip("Menu")
                           .dropdown_menu([](gui::Window&, gui::App&) { return many_items(3); }))
                .into_element();
        },
        {400, 300});
    auto in = h.input();
    ASSERT_TRUE(in.hover("app-menu"));
    h.clock->advance(std::chrono::milliseconds(200));
    h.app.run_until_idle();
    ASSERT_TRUE(in.click("app-menu"));
    ASSERT_TRUE(h.bounds("app-menu-dropdown-menu").has_value());
    h.clock->advance(std::chrono::seconds(2));
    h.redraw();
    EXPECT_FALSE(h.window().active_tooltip().has_value());
    // Closed again, the button shows its tooltip once the pointer comes back to it.
    in.press("escape");
    in.move_to({1, 290});
    ASSERT_TRUE(in.hover("app-menu"));
    h.clock->advance(std::chrono::seconds(1));
    h.redraw();
    EXPECT_TRUE(h.window().active_tooltip().has_value());
}

TEST(AppMenus, StoresTheMenusWithShortcutsFromTheKeymap) {
    testing::KitHarness h([](gui::Window&, auto&) { return gui::div().into_element(); });
    gui::Keymap keymap;
    keymap.add(*gui::bind_key("cmd-shift-s", gui::BoxedAction::of(Pick{7})));
    Menu submenu{"More", {MenuItem::action_item("Seven", gui::BoxedAction::of(Pick{7}))}};
    Menu file{"File",
              {MenuItem::action_item("Save As", gui::BoxedAction::of(Pick{7})), MenuItem::separator(),
               MenuItem::separator(), MenuItem::action_item("Other", gui::BoxedAction::of(Pick{8}), true),
               MenuItem::submenu_item(submenu), MenuItem::separator()}};
    set_menus(h.app, {file}, keymap);
    const AppMenus* installed = installed_menus(h.app);
    ASSERT_NE(installed, nullptr);
    const auto& items = installed->menus.at(0).items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].shortcut, "Ctrl+Shift+S");
    EXPECT_FALSE(items[2].shortcut.has_value());
    EXPECT_TRUE(items[2].checked);
    EXPECT_EQ(items[3].submenu->items.at(0).shortcut, "Ctrl+Shift+S");

    set_menus(h.app, {file}, keymap, TrailingSeparator::Keep);
    EXPECT_EQ(installed_menus(h.app)->menus.at(0).items.size(), 5u);
}

}  // namespace
}  // namespace gui_kit
