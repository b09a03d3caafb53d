#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui/key_bindings.hpp"
#include "gui_kit/app_menus.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/chrome/menu_strip.hpp"

namespace ui::chrome {
namespace {

using gui_kit::Menu;
using gui_kit::MenuItem;

struct Pick {
    static constexpr std::string_view action_name = "test::StripPick";
    int index = 0;
    friend bool operator==(const Pick&, const Pick&) = default;
};

std::string shape(const std::vector<MenuItem>& items) {
    std::string out;
    for (const auto& item : items) {
        switch (item.kind) {
            case MenuItem::Kind::Separator:
                out += "|";
                break;
            case MenuItem::Kind::Submenu:
                out += "[" + item.label + ":" + shape(item.submenu->items) + "]";
                break;
            default:
                out += item.label;
        }
    }
    return out;
}

TEST(MenuStrip, FillsPopupsFromTheInstalledForm) {
    const auto sep = MenuItem::separator();
    const auto a = MenuItem::action_item("A", gui::BoxedAction::of(Pick{1}));
    const auto b = MenuItem::action_item("B", gui::BoxedAction::of(Pick{2}));
    struct Case {
        std::vector<MenuItem> items;
        std::string expected;
    };
    const Case cases[] = {
        {{sep, a, sep, sep, b, sep}, "A|B|"},
        {{MenuItem::services("Services")}, ""},
        {{a, MenuItem::services("Services"), sep, b}, "A|B"},
        {{MenuItem::submenu_item(Menu{"More", {sep, a, sep}})}, "[More:A|]"},
    };
    for (const auto& c : cases) EXPECT_EQ(shape(fill_popup_menu(c.items)), c.expected);

    auto checked = MenuItem::action_item("Grid", gui::BoxedAction::of(Pick{3}), true);
    checked.disabled = true;
    checked.icon = "icons/x.svg";
    const auto filled = fill_popup_menu({checked});
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_TRUE(filled[0].checked);
    EXPECT_TRUE(filled[0].disabled);
    EXPECT_FALSE(filled[0].icon.has_value());
    EXPECT_EQ(filled[0].action.name(), "test::StripPick");
}

Menu nested(int depth) {
    Menu menu{"Level " + std::to_string(depth), {}};
    if (depth < 3) menu.items.push_back(MenuItem::submenu_item(nested(depth + 1)));
    for (int i = 0; i < 30; ++i)
        menu.items.push_back(
            MenuItem::action_item("Row " + std::to_string(i), gui::BoxedAction::of(Pick{i})));
    return menu;
}

struct MenuStripFixture : ::testing::Test {
    bool compact = false;
    std::vector<int> picked;
    gui::FocusHandle page_focus;
    gui_kit::testing::KitHarness h{[this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
                                       return gui::div()
                                           .id("page")
                                           .size_full()
                                           .track_focus(page_focus)
                                           .on_action<Pick>([this](const Pick& p, gui::Window&, gui::App&) {
                                               picked.push_back(p.index);
                                           })
                                           .child(MenuStrip{compact})
                                           .into_element();
                                   },
                                   {640, 300}};

    void SetUp() override {
        page_focus = h.app.new_focus_handle();
        auto grid = MenuItem::action_item("Grid", gui::BoxedAction::of(Pick{7}), true);
        auto locked = MenuItem::action_item("Locked", gui::BoxedAction::of(Pick{8}));
        locked.disabled = true;
        std::vector<Menu> menus{
            Menu{"File",
                 {MenuItem::action_item("Open", gui::BoxedAction::of(Pick{1})), MenuItem::separator()}},
            Menu{"View", {grid, locked, MenuItem::services("Services")}}, nested(1)};
        gui_kit::set_menus(h.app, std::move(menus), gui::Keymap{}, gui_kit::TrailingSeparator::Keep);
        h.redraw();
        h.window().focus(page_focus);
        h.redraw();
    }
    const gui::FrameNode* node(const std::string& id) { return h.window().frame_record().find(id); }
};

TEST_F(MenuStripFixture, AMenuShowsItsItemsAndSendsItsActionToTheFocusedElement) {
    ASSERT_TRUE(h.input().click("app-menu-0"));
    const auto panel = h.bounds("app-menu-0-dropdown-menu");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->size.width, 220);
    EXPECT_TRUE(h.bounds("app-menu-0-dropdown-menu-item-0"));
    // One row and the trailing separator, which stays.
    EXPECT_EQ(panel->size.height,
              2 * gui_kit::menu_padding + gui_kit::menu_row_height + gui_kit::menu_separator_height + 2);
    ASSERT_TRUE(h.input().click("app-menu-0-dropdown-menu-item-0"));
    EXPECT_EQ(picked, (std::vector<int>{1}));

    ASSERT_TRUE(h.input().click("app-menu-1"));
    const auto* grid = node("app-menu-1-dropdown-menu-item-0");
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->states.toggled);  // drawn with the check mark
    ASSERT_TRUE(h.input().click("app-menu-1-dropdown-menu-item-1"));
    EXPECT_EQ(picked, (std::vector<int>{1}));                   // disabled
    EXPECT_FALSE(h.bounds("app-menu-1-dropdown-menu-item-2"));  // the system menu left nothing
}

TEST_F(MenuStripFixture, SubmenusOpenAtEveryDepthWithinTheViewport) {
    ASSERT_TRUE(h.input().click("app-menu-2"));
    std::string panel = "app-menu-2-dropdown-menu";
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        const auto bounds = h.bounds(panel);
        ASSERT_TRUE(bounds);
        EXPECT_EQ(bounds->size.height, 300 - 64 + 2);  // scrolled inside, with the border
        if (level == 3) break;
        ASSERT_TRUE(h.input().hover(panel + "-item-0"));
        panel += "-sub-0";
    }
}

TEST_F(MenuStripFixture, TheCompactButtonListsEveryMenuAsASubmenu) {
    compact = true;
    h.redraw();
    ASSERT_TRUE(h.input().click("app-menu"));
    const auto root = h.bounds("app-menu-dropdown-menu");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->size.width, 200);
    const auto* first = node("app-menu-dropdown-menu-item-0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->label, "File");
    EXPECT_TRUE(h.bounds("app-menu-dropdown-menu-item-2"));
    ASSERT_TRUE(h.input().hover("app-menu-dropdown-menu-item-1"));
    ASSERT_TRUE(h.input().click("app-menu-dropdown-menu-sub-1-item-0"));
    EXPECT_EQ(picked, (std::vector<int>{7}));
}

}  // namespace
}  // namespace ui::chrome
