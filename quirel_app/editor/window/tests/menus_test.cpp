#include <gtest/gtest.h>

#include "gui/key_bindings.hpp"
#include "gui_kit/app_menus.hpp"
#include "quirel_app/editor/actions/default_key_bindings.hpp"
#include "quirel_app/editor/window/app_menus.hpp"
#include "quirel_app/editor/window/tests/window_fixture.hpp"
#include "shell/ai/session.hpp"
#include "shell/settings_store.hpp"
#include "shell/shell_actions.hpp"
#include "texts/language.hpp"

namespace quirel_app::editor::window::testing {
namespace {

using MenusTest = WindowFixture;

std::vector<std::string> titles(const std::vector<gui_kit::Menu>& menus) {
    std::vector<std::string> out;
    for (const auto& menu : menus) out.push_back(menu.title);
    return out;
}

const gui_kit::MenuItem* find_item(const std::vector<gui_kit::MenuItem>& items, std::string_view label) {
    for (const auto& item : items) {
        if (item.label == label) return &item;
        if (item.submenu)
            if (const auto* inner = find_item(item.submenu->items, label)) return inner;
    }
    return nullptr;
}

const gui_kit::Menu& installed(gui::App& app, std::size_t index) {
    return gui_kit::installed_menus(app)->menus[index];
}

TEST_F(MenusTest, EightMenusInOrderWithTheirShortcuts) {
    gui::bind_keys(h.app, default_key_bindings());
    install_app_menus(h.app);
    ASSERT_NE(gui_kit::installed_menus(h.app), nullptr);
    EXPECT_EQ(titles(gui_kit::installed_menus(h.app)->menus),
              (std::vector<std::string>{std::string(shell::app().display_name), "File", "Edit", "Pages",
                                        "Object", "Text", "View", "Window"}));
    const auto* save_as = find_item(installed(h.app, 1).items, "Save As…");
    ASSERT_NE(save_as, nullptr);
    EXPECT_EQ(save_as->shortcut, "Ctrl+Shift+S");
    EXPECT_EQ(installed(h.app, 7).items.back().kind, gui_kit::MenuItem::Kind::Separator);
    EXPECT_EQ(installed(h.app, 6).items.size(), 24u);
    EXPECT_EQ(installed(h.app, 6).items.back().label, "Appearance");
}

TEST_F(MenusTest, ALanguageChangeRelabelsEveryMenu) {
    texts::set_ui_language(texts::Language::German);
    EXPECT_EQ(build_app_menus(h.app)[1].title, "Ablage");
    texts::set_ui_language(texts::Language::English);
    const auto menus = build_app_menus(h.app);
    EXPECT_EQ(menus[1].title, "File");
    EXPECT_EQ(menus[2].items.front().label, "Undo");
}

TEST_F(MenusTest, TheAppearanceMarkFollowsTheSetting) {
    const auto checked = [this](std::string_view label) {
        const auto menus = build_app_menus(h.app);
        const auto* item = find_item(menus[6].items, label);
        return item && item->checked;
    };
    EXPECT_TRUE(checked("System"));
    run([](Editor& e, gui::Window& w, EditorContext&) { w.focus(e.root_focus); });
    h.redraw();
    ASSERT_TRUE(h.window().dispatch_action(shell::SetAppearance{2}, h.app));
    h.redraw();
    EXPECT_FALSE(checked("System"));
    EXPECT_TRUE(checked("Dark"));
}

TEST_F(MenusTest, ViewEndsWithTheAiConnectSubmenuWhileASessionExists) {
    auto session = shell::ai::install_ai_session(h.app, nullptr);
    const auto menus = build_app_menus(h.app);
    const auto& view = menus[6].items;
    ASSERT_EQ(view.size(), 26u);
    EXPECT_EQ(view[24].kind, gui_kit::MenuItem::Kind::Separator);
    ASSERT_TRUE(view[25].submenu);
    EXPECT_EQ(view[25].submenu->title, "AI Connect");
    EXPECT_EQ(view[25].submenu->items.front().label, "Turn On for This Session");
}

TEST_F(MenusTest, TheViewSwitchesShowTheSettings) {
    EXPECT_FALSE(find_item(build_app_menus(h.app)[6].items, "Rulers")->checked);
    shell::change_preference(h.app, [](shell::Preferences& p) { p.rulers = true; });
    EXPECT_TRUE(find_item(build_app_menus(h.app)[6].items, "Rulers")->checked);
    EXPECT_FALSE(find_item(build_app_menus(h.app)[6].items, "Preview")->checked);
}

}  // namespace
}  // namespace quirel_app::editor::window::testing

namespace quirel_app::editor::window::testing {
namespace {

TEST_F(MenusTest, AChangeRebuildsAndInstallsTheMenus) {
    EXPECT_EQ(gui_kit::installed_menus(h.app), nullptr);
    run([](Editor&, gui::Window&, EditorContext& cx) { rebuild_menus_on_change(cx); });
    ASSERT_NE(gui_kit::installed_menus(h.app), nullptr);
    EXPECT_EQ(gui_kit::installed_menus(h.app)->menus.size(), 8u);
}

}  // namespace
}  // namespace quirel_app::editor::window::testing
