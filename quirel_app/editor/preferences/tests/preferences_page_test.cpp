#include "quirel_app/editor/preferences/preferences_page.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "gui/div.hpp"
#include "gui/tests/settle_until.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/theme.hpp"
#include "platform/tests/environment_guard.hpp"
#include "shell/settings/setting_rows.hpp"
#include "shell/settings_store.hpp"
#include "shell/tests/temp_folder.hpp"
#include "texts/catalogue.hpp"
#include "ui/appearance.hpp"
#include "ui/tests/reference_image.hpp"

namespace quirel_app::editor {
namespace {

using gui_kit::testing::FunctionView;
using gui_kit::testing::KitHarness;

// The page as the settings window shows it, in a card, with the data folder fresh.
struct PreferencesPage : ::testing::Test {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    KitHarness h{[](gui::Window&, gui::Context<FunctionView>& cx) {
                     return gui::div()
                         .flex_col()
                         .p(gui::px(20))
                         .size_full()
                         .bg(gui_kit::theme_color(cx.app(), "background"))
                         .child(shell::settings::settings_section(
                             cx.app(), render_preferences_page(preferences_page_key, cx.app())))
                         .into_element();
                 },
                 {560, 420}};

    PreferencesPage() {
        ui::install_theme(h.app);
        h.redraw();
    }
    const gui::FrameNode& node(std::string_view id) {
        const gui::FrameNode* found = h.window().frame_record().find(id);
        if (found == nullptr) throw std::runtime_error("no element " + std::string(id));
        return *found;
    }
    std::vector<std::string> menu_labels(std::string_view id) {
        std::vector<std::string> labels;
        for (int i = 0;; ++i) {
            const auto* item =
                h.window().frame_record().find(std::string(id) + "-dropdown-menu-item-" + std::to_string(i));
            if (item == nullptr) return labels;
            labels.push_back(item->label);
        }
    }
    std::string preferences_file() {
        const auto file = folder.path() / "org.folvane.Folvane" / "preferences.json";
        std::string text;
        (void)gui::testing::settle_until(h.app, [&] {
            std::ifstream in{file};
            std::stringstream all;
            all << in.rdbuf();
            text = all.str();
            return !text.empty();
        });
        return text;
    }
};

TEST_F(PreferencesPage, BeforeAnythingIsStoredThePageShowsTheDefaults) {
    EXPECT_EQ(node("units").label, "Millimetres");
    EXPECT_EQ(node("nudge").label, "1 pt");
    EXPECT_EQ(node("min-ppi").label, "250 ppi");
    EXPECT_TRUE(node("snap").states.toggled);
    EXPECT_TRUE(node("hints").states.toggled);
    EXPECT_FALSE(node("backup").states.toggled);
}

TEST_F(PreferencesPage, AStoredValueOutsideTheOffersShowsNoLabelButEveryOffer) {
    shell::change_preference(h.app, [](shell::Preferences& p) { p.nudge = 3; });
    h.redraw();
    EXPECT_EQ(node("nudge").label, "");
    ASSERT_TRUE(h.input().click("nudge"));
    h.app.run_until_idle();
    EXPECT_EQ(menu_labels("nudge"), (std::vector<std::string>{"0.25 pt", "0.5 pt", "1 pt", "2 pt", "5 pt"}));
}

TEST_F(PreferencesPage, ChoosingAndSwitchingWriteTheFile) {
    ASSERT_TRUE(h.input().click("nudge"));
    h.app.run_until_idle();
    ASSERT_TRUE(h.input().click("nudge-dropdown-menu-item-0"));
    EXPECT_EQ(shell::current_settings(h.app).nudge, 0.25);
    EXPECT_NE(preferences_file().find("\"nudge\": 0.25"), std::string::npos);

    h.redraw();
    ASSERT_TRUE(h.input().click("backup"));
    h.app.run_until_idle();
    EXPECT_TRUE(shell::current_settings(h.app).backup_on_save);
    std::string text;
    (void)gui::testing::settle_until(h.app, [&] {
        text = preferences_file();
        return text.find("\"backup_on_save\": true") != std::string::npos;
    });
    EXPECT_NE(text.find("\"backup_on_save\": true"), std::string::npos);
    h.redraw();
    EXPECT_EQ(node("nudge").label, "0.25 pt");
    EXPECT_TRUE(node("backup").states.toggled);
}

TEST_F(PreferencesPage, UnitsMenuOffersTheFiveUnitsAndStoresTheChoice) {
    ASSERT_TRUE(h.input().click("units"));
    h.app.run_until_idle();
    EXPECT_EQ(menu_labels("units"),
              (std::vector<std::string>{"Millimetres", "Centimetres", "Inches", "Points", "Picas"}));
    ASSERT_TRUE(h.input().click("units-dropdown-menu-item-2"));
    EXPECT_EQ(shell::current_settings(h.app).units, shell::Units::Inches);
}

TEST_F(PreferencesPage, OnlyThePagesKeyRenders) {
    EXPECT_EQ(render_preferences_page("Pages", h.app).size(), 6u);
    EXPECT_TRUE(render_preferences_page("General", h.app).empty());
    EXPECT_TRUE(render_preferences_page("pages", h.app).empty());
    const shell::AppSettingsPage entry = preferences_page_entry();
    EXPECT_EQ(entry.id, "Pages");
    EXPECT_EQ(entry.title(), "Pages");
    EXPECT_EQ(entry.icon, "book-open");
}

TEST(PreferenceValueLabel, NumbersInTheirShortestForm) {
    EXPECT_EQ(value_label("{n} pt", 0.25), "0.25 pt");
    EXPECT_EQ(value_label("{n} pt", 1), "1 pt");
    EXPECT_EQ(value_label("{n} ppi", 150), "150 ppi");
}

TEST_F(PreferencesPage, MatchesItsScreenshotInBothThemes) {
    for (const bool dark : {false, true}) {
        ui::apply_appearance(dark ? 2 : 1, h.app);
        h.redraw();
        ui::testing::expect_matches_reference(
            h.window(), std::string("editor_preferences_") + (dark ? "dark" : "light") + ".png");
    }
}

}  // namespace
}  // namespace quirel_app::editor
