#include "shell/settings/general_page.hpp"

#include <gtest/gtest.h>

#include "gui_kit/theme.hpp"
#include "shell/settings/tests/settings_fixture.hpp"
#include "texts/language.hpp"

namespace shell::settings {
namespace {

using testing::ScopedEnv;
using testing::SettingsHarness;
using Kind = SettingsPage::Kind;

TEST(LanguageOptions, TheSystemsLanguageInItsOwnWords) {
    struct Case {
        const char* language;
        const char* first;
    };
    for (const Case c :
         {Case{"de_DE.UTF-8", "Same as system (Deutsch)"}, Case{"hu", "Same as system (Magyar)"},
          Case{"ja_JP.UTF-8", "Same as system (English)"}}) {
        ScopedEnv language("LANGUAGE", c.language);
        const auto options = language_options();
        ASSERT_EQ(options.size(), 8u);
        EXPECT_EQ(options[0].label, c.first);
        EXPECT_EQ(options[0].value, 255);
        EXPECT_EQ(options[2].label, "Deutsch");
        EXPECT_EQ(options[7].label, "Română");
        EXPECT_EQ(options[7].value, 6);
    }
}

TEST(GeneralPage, ChoosingTheSystemsLanguageStoresFollowTheSystem) {
    ScopedEnv language("LANGUAGE", "de_DE.UTF-8");
    SettingsHarness h;
    auto store = h.install_store(
        testing::settings_with([](ShellSettings& s) { s.language = texts::Language::French; }));
    h.open();
    EXPECT_EQ(h.texts_under("language"), "Français");
    h.input().click("language");
    ASSERT_TRUE(h.input().click("language-dropdown-menu-item-0"));
    EXPECT_FALSE(h.app.global<SettingsGlobal>().store->shell_settings().language.has_value());
    // The interface follows the system: German, and the option reads in German now.
    EXPECT_EQ(texts::current_language(), texts::Language::German);
    EXPECT_EQ(h.texts_under("language"), "Wie das System (Deutsch)");
}

TEST(GeneralPage, TheDefaultHostShowsOnlyTheLanguageAndTheColourScheme) {
    SettingsHarness h;
    h.open();
    EXPECT_EQ(h.texts_under("settings-body"),
              "General|Language|Changes apply at once.|Same as system (English)");
    h.show(SettingsPage::of(Kind::Appearance));
    EXPECT_EQ(h.texts_under("settings-body"), "Appearance|Colour scheme|System|Light|Dark");
}

TEST(GeneralPage, ClearIsOffWithoutRecentDocumentsAndShowTourReplaysTheWelcome) {
    SettingsHarness h;
    auto host = std::make_shared<testing::EditorLikeHost>();
    install_app_host(h.app, host);
    auto store = h.install_store(testing::settings_with([](ShellSettings& s) { s.welcomed = true; }));
    h.open();
    EXPECT_TRUE(h.window().frame_record().find("clear-recent-list")->states.disabled);
    h.input().click("clear-recent-list");
    EXPECT_EQ(host->cleared, 0);
    host->recent = true;
    h.redraw();
    EXPECT_FALSE(h.window().frame_record().find("clear-recent-list")->states.disabled);
    h.input().click("clear-recent-list");
    EXPECT_EQ(host->cleared, 1);

    ASSERT_TRUE(h.input().click("replay-tour"));
    EXPECT_FALSE(h.app.global<SettingsGlobal>().store->shell_settings().welcomed);
    EXPECT_EQ(store->saves(), 1);
    // Once off, a second click changes nothing.
    h.input().click("replay-tour");
    EXPECT_EQ(store->saves(), 1);

    const auto mode = *h.bounds("setting-mode");
    h.input().click_at({mode.right() - 20, mode.center().y});
    EXPECT_TRUE(h.app.global<SettingsGlobal>().store->shell_settings().advanced);
    ASSERT_TRUE(h.input().click("show-guides"));
    EXPECT_FALSE(h.app.global<SettingsGlobal>().store->shell_settings().show_guides);
}

gui::Rgba background_of(SettingsHarness& h, std::string_view id) {
    const auto bounds = *h.bounds(id);
    for (const auto& p : h.window().scene().primitives) {
        if (const auto* quad = std::get_if<gui::Quad>(&p)) {
            if (quad->bounds.origin == bounds.origin && quad->bounds.size == bounds.size &&
                quad->background) {
                if (const auto* solid = std::get_if<gui::Rgba>(&*quad->background)) return *solid;
            }
        }
    }
    return {};
}

TEST(AppearancePage, DarkWhileTheSystemIsLightRecoloursTheChooser) {
    SettingsHarness h;
    install_app_host(h.app, std::make_shared<testing::EditorLikeHost>());
    h.install_store();
    h.open();
    h.show(SettingsPage::of(Kind::Appearance));
    EXPECT_FLOAT_EQ(background_of(h, "appearance-chooser").a, 0.06f);
    EXPECT_FLOAT_EQ(background_of(h, "appearance-0").a, 1.0f);
    ASSERT_TRUE(h.input().click("appearance-2"));
    EXPECT_TRUE(gui_kit::theme(h.app).is_dark());
    EXPECT_EQ(h.app.global<SettingsGlobal>().store->shell_settings().appearance, AppearanceSetting::Dark);
    EXPECT_FLOAT_EQ(background_of(h, "appearance-chooser").a, 0.28f);
    EXPECT_FLOAT_EQ(background_of(h, "appearance-2").a, 0.13f);
    EXPECT_TRUE(h.window().frame_record().find("appearance-2")->states.toggled);

    ASSERT_TRUE(h.input().click("reduce-motion"));
    EXPECT_TRUE(h.app.global<SettingsGlobal>().store->shell_settings().reduce_motion);
}

}  // namespace
}  // namespace shell::settings
