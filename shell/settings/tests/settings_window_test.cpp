#include <gtest/gtest.h>

#include <chrono>

#include "gui_kit/theme.hpp"
#include "shell/ml/models_state.hpp"
#include "shell/settings/settings_window.hpp"
#include "shell/settings/tests/settings_fixture.hpp"
#include "shell/shell_actions.hpp"
#include "shell/update/updates.hpp"
#include "texts/language.hpp"

namespace shell::settings {
namespace {

using namespace std::chrono_literals;
using testing::SettingsHarness;
using Kind = SettingsPage::Kind;

std::vector<std::string> sidebar_ids(SettingsHarness& h) {
    std::vector<std::string> ids;
    for (const auto& node : h.window().frame_record().nodes) {
        if (node.id.starts_with("settings-") && node.id != "settings-body" && node.id != "settings-sidebar" &&
            node.id != "settings-title-bar")
            ids.push_back(node.id);
    }
    return ids;
}

TEST(SettingsWindow, WideAndNarrowSidebars) {
    SettingsHarness h;
    h.open({640, 540});
    EXPECT_EQ(h.window().title(), "Settings");
    EXPECT_EQ(h.bounds("settings-sidebar")->size.width, 200);
    EXPECT_EQ(h.texts_under("settings-General"), "General");
    EXPECT_EQ(h.texts_under("settings-body").substr(0, 8), "General|");
    // With the shell's default host: the window's own pages only, and no Models without wanted models.
    EXPECT_EQ(sidebar_ids(h),
              (std::vector<std::string>{"settings-General", "settings-Appearance", "settings-About"}));

    h.resize({639, 540});
    EXPECT_EQ(h.bounds("settings-sidebar")->size.width, 52);
    EXPECT_EQ(h.texts_under("settings-General"), "");
    EXPECT_EQ(h.window().frame_record().find("settings-About")->label, "About");
    h.input().hover("settings-About");
    h.clock->advance(2s);
    h.app.run_until_idle();
    EXPECT_NE(h.dump().find("'About'"), std::string::npos);
    // 52 less the side padding and the border line.
    EXPECT_EQ(h.bounds("settings-About")->size.width, 35);
}

TEST(SettingsWindow, ListsTheHostsPageAndModelsWhileWanted) {
    SettingsHarness h;
    auto host = std::make_shared<testing::EditorLikeHost>();
    install_app_host(h.app, host);
    h.open();
    EXPECT_EQ(sidebar_ids(h), (std::vector<std::string>{"settings-General", "settings-Appearance",
                                                        "settings-Pages", "settings-About"}));
    ml::models_state(h.app).wanted = {"subject"};
    h.redraw();
    EXPECT_EQ(sidebar_ids(h),
              (std::vector<std::string>{"settings-General", "settings-Appearance", "settings-Pages",
                                        "settings-Models", "settings-About"}));
    ml::models_state(h.app).wanted.clear();
    h.redraw();
    EXPECT_FALSE(h.has("settings-Models"));

    ASSERT_TRUE(h.input().click("settings-Pages"));
    EXPECT_EQ(h.window().frame_record().find("settings-Pages")->states.selected, true);
    // The title, then one card of the host's rows.
    EXPECT_EQ(h.texts_under("settings-body"), "Pages|Units|Nudge");
    EXPECT_EQ(host->rows_asked.back(), "Pages");
    EXPECT_EQ(settings_page_icon(SettingsPage::host_page("Pages"), host->extra_settings_pages()),
              "book-open");
    EXPECT_EQ(settings_page_icon(SettingsPage::host_page("Gone"), {}), "sliders-horizontal");
    EXPECT_EQ(settings_page_label(SettingsPage::host_page("Gone"), host->extra_settings_pages()), "");
}

TEST(SettingsWindow, ALanguageChangeRelabelsTheWindowAtTheNextRender) {
    SettingsHarness h;
    h.open();
    ASSERT_TRUE(h.input().click("language"));
    // German is the third option, after the system's and English.
    ASSERT_TRUE(h.input().click("language-dropdown-menu-item-2"));
    EXPECT_EQ(texts::current_language(), texts::Language::German);
    EXPECT_EQ(h.window().title(), "Einstellungen");
    EXPECT_EQ(h.texts_under("settings-General"), "Allgemein");
    EXPECT_EQ(h.texts_under("settings-body").substr(0, 10), "Allgemein|");
    EXPECT_NE(h.texts_under("settings-body").find("Sprache"), std::string::npos);
}

TEST(SettingsWindow, OneWindowThatKeepsItsPageAndClosesOnCloseDocument) {
    SettingsHarness h;
    const gui::WindowId first = h.open();
    EXPECT_EQ(h.window().minimum_size(), (gui::Size{480, 400}));
    h.show(SettingsPage::of(Kind::About));
    EXPECT_EQ(h.texts_under("settings-body").substr(0, 6), "About|");
    open_settings_window(h.app);
    h.app.run_until_idle();
    EXPECT_EQ(h.app.windows().size(), 1u);
    EXPECT_EQ(h.window_id(), first);
    EXPECT_EQ(h.texts_under("settings-body").substr(0, 6), "About|");

    h.window().dispatch_action(CloseDocument{}, h.app);
    h.app.run_until_idle();
    EXPECT_TRUE(h.app.windows().empty());
    // The record stays behind; the next call opens a new window on General.
    const gui::WindowId second = h.open();
    EXPECT_NE(second, first);
    EXPECT_EQ(h.app.windows().size(), 1u);
    EXPECT_EQ(h.texts_under("settings-body").substr(0, 8), "General|");
}

TEST(SettingsWindow, EscapeClosesAnOpenMenuFirstThenTheWindow) {
    SettingsHarness h;
    h.open();
    ASSERT_TRUE(h.input().click("language"));
    ASSERT_TRUE(h.has("language-dropdown-menu-item-2"));
    h.input().press("escape");
    h.app.run_until_idle();
    EXPECT_FALSE(h.has("language-dropdown-menu-item-2"));
    ASSERT_EQ(h.app.windows().size(), 1u);
    h.input().press("escape", {.shift = true});
    h.app.run_until_idle();
    EXPECT_EQ(h.app.windows().size(), 1u);
    // The window goes on the key's press, before its release.
    h.window().dispatch_key_down({"escape", "", {}, false}, h.app);
    h.app.run_until_idle();
    EXPECT_TRUE(h.app.windows().empty());
}

TEST(SettingsWindow, OpeningOnAPageShowsItAtOnce) {
    static_assert(static_cast<int>(Kind::AiConnect) == 3);
    SettingsHarness h;
    h.show(SettingsPage::of(Kind::About));
    EXPECT_EQ(h.app.windows().size(), 1u);
    EXPECT_EQ(h.texts_under("settings-body").substr(0, 6), "About|");
    EXPECT_TRUE(h.window().frame_record().find("settings-About")->states.selected);
}

TEST(SettingsWindow, FollowsTheWindowsAppearanceAndRedrawsForTheUpdateChecker) {
    SettingsHarness h;
    auto updates =
        h.app.new_entity<update::Updates>([](gui::Context<update::Updates>&) { return update::Updates{}; });
    h.app.set_global(update::UpdatesGlobal{updates});
    h.open();
    EXPECT_FALSE(gui_kit::theme(h.app).is_dark());
    h.window().set_dark_appearance(true);
    h.app.run_until_idle();
    EXPECT_TRUE(gui_kit::theme(h.app).is_dark());

    const auto frames = h.window().frame_count();
    updates.update(h.app, [](update::Updates& u, gui::Context<update::Updates>& cx) {
        u.state = update::Checking{};
        cx.notify();
    });
    h.app.run_until_idle();
    EXPECT_GT(h.window().frame_count(), frames);
}

TEST(SettingsWindow, ASettingsChangeElsewhereRedrawsTheView) {
    SettingsHarness h;
    h.open();
    const auto frames = h.window().frame_count();
    change_shell_setting(h.app, [](ShellSettings& s) { s.recent_limit = 5; });
    h.app.run_until_idle();
    EXPECT_GT(h.window().frame_count(), frames);
}

}  // namespace
}  // namespace shell::settings
