#include <gtest/gtest.h>

#include "platform/tests/environment_guard.hpp"
#include "shell/home/tests/home_fixture.hpp"
#include "shell/home/welcome_sheet.hpp"
#include "shell/settings_store.hpp"
#include "ui/appearance.hpp"
#include "ui/tests/reference_image.hpp"

namespace shell::home::view {
namespace {

using testing::HomeHarness;

// A first start: the settings do not say the sheet was answered.
struct Welcome : ::testing::Test {
    HomeHarness h{testing::application_lists(), {1400, 880}, false};

    ShellSettings settings() { return settings_or_fallback(h.app())->shell_settings(); }
    const ui::components::tour::Tour& tour() { return h.state().tour.read(h.app()); }
    bool toggled(std::string_view id) {
        const gui::FrameNode* node = h.window().frame_record().find(id);
        return node && node->states.toggled;
    }
    bool screen_focused() { return h.state().focus_handle.is_focused(h.window()); }
};

TEST(WelcomeSheet, LanguageChoicesNameTheSystemLanguageAndCheckTheStoredOne) {
    platform::testing::EnvironmentGuard system{"LANGUAGE", "fr_FR.UTF-8"};
    HomeHarness h(testing::application_lists(), {1400, 880}, false);
    EXPECT_EQ(h.texts_under("welcome-language"), "Same as system (Français)");
    ASSERT_TRUE(h.input().click("welcome-language"));
    EXPECT_EQ(h.texts_under("welcome-language-dropdown-menu"),
              "Same as system (Français)|English|Deutsch|Français|Español|Magyar|Slovenčina|Română");
    EXPECT_TRUE(h.window().frame_record().find("welcome-language-dropdown-menu-item-0")->states.toggled);

    ASSERT_TRUE(h.input().click("welcome-language-dropdown-menu-item-2"));
    EXPECT_EQ(settings_or_fallback(h.app())->shell_settings().language, texts::Language::German);
    // Applied at once: the sheet stays and speaks German.
    EXPECT_EQ(h.texts_under("welcome-language"), "Deutsch");
    EXPECT_EQ(h.texts_under("welcome-skip"), "Überspringen");
    ASSERT_TRUE(h.input().click("welcome-language"));
    EXPECT_FALSE(h.window().frame_record().find("welcome-language-dropdown-menu-item-0")->states.toggled);
    EXPECT_TRUE(h.window().frame_record().find("welcome-language-dropdown-menu-item-2")->states.toggled);
}

TEST_F(Welcome, AppearanceAppliesAtOnceAndHighIndexesMeanDark) {
    const gui::Bounds track = *h.bounds("welcome-appearance");
    h.input().click_at({track.origin.x + track.size.width * 5 / 6, track.origin.y + track.size.height / 2});
    EXPECT_EQ(settings().appearance, AppearanceSetting::Dark);
    EXPECT_TRUE(ui::ui_palette(h.app()).dark);
    EXPECT_TRUE(h.has("welcome-sheet"));

    for (const std::size_t index : {std::size_t{1}, std::size_t{3}, std::size_t{259}}) {
        pick_welcome_appearance(index, h.app());
        EXPECT_EQ(settings().appearance, index == 1 ? AppearanceSetting::Light : AppearanceSetting::Dark)
            << index;
    }
    // Skip keeps what was chosen.
    ASSERT_TRUE(h.input().click("welcome-skip"));
    EXPECT_EQ(settings().appearance, AppearanceSetting::Dark);
}

TEST_F(Welcome, CardsAreRadioButtonsChosenByClickOrPlainActivationKeys) {
    EXPECT_TRUE(toggled("new"));
    EXPECT_FALSE(toggled("pro"));
    ASSERT_TRUE(h.input().click("pro"));
    EXPECT_TRUE(h.state().welcome_advanced);
    EXPECT_TRUE(toggled("pro"));
    EXPECT_FALSE(toggled("new"));
    // "pro" keeps the focus of the click while "new" becomes the choice again.
    h.change([](StartScreen& s, gui::Context<StartScreen>& cx) { choose_welcome_mode(s, false, cx); });
    h.input().press("space", {.shift = true});
    h.input().press("enter", {.control = true});
    EXPECT_FALSE(h.state().welcome_advanced);
    h.input().press("space");
    EXPECT_TRUE(h.state().welcome_advanced);
    EXPECT_FALSE(settings().welcomed);  // a choice alone stores nothing
}

TEST_F(Welcome, EscapeWithModifiersSkipsLikeSkip) {
    ASSERT_TRUE(h.input().click("pro"));
    h.input().press("escape", {.control = true});
    EXPECT_TRUE(settings().welcomed);
    EXPECT_FALSE(settings().advanced);
    EXPECT_FALSE(tour().running());
    EXPECT_TRUE(screen_focused());
    EXPECT_FALSE(h.has("welcome"));
}

TEST_F(Welcome, SkipWithProKeepsTheModeAndStartsNoTour) {
    choose_interface_mode(false, h.app());
    ASSERT_TRUE(h.input().click("pro"));
    ASSERT_TRUE(h.input().click("welcome-skip"));
    EXPECT_TRUE(settings().welcomed);
    EXPECT_FALSE(settings().advanced);
    EXPECT_FALSE(tour().running());
    EXPECT_TRUE(screen_focused());
}

TEST_F(Welcome, StartWithProSetsAdvancedAndStartsNoTour) {
    ASSERT_TRUE(h.input().click("pro"));
    ASSERT_TRUE(h.input().click("welcome-start"));
    EXPECT_TRUE(settings().welcomed);
    EXPECT_TRUE(settings().advanced);
    EXPECT_FALSE(tour().running());
    EXPECT_TRUE(screen_focused());
    EXPECT_FALSE(h.has("welcome"));
}

TEST_F(Welcome, StartAsANewcomerShowsHomeWithAnEmptySearchAndTheTour) {
    h.show(StartPage::Samples);
    h.set_search("poster");
    ASSERT_TRUE(h.input().click("welcome-start"));
    EXPECT_TRUE(settings().welcomed);
    EXPECT_FALSE(settings().advanced);
    EXPECT_EQ(h.state().page, StartPage::Home);
    EXPECT_EQ(h.state().search_input.read(h.app()).text(), "");
    ASSERT_TRUE(tour().running());
    EXPECT_EQ(*tour().current, 0u);
    ASSERT_EQ(tour().steps.size(), 4u);
    const char* const anchors[] = {"start-tasks", "start-new", "start-recent", "start-search"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(tour().steps[i].target, anchors[i]);
    EXPECT_EQ(tour().steps[0].title, "Start with a task");
    h.redraw();
    EXPECT_FALSE(h.has("welcome"));
}

// In a low window the recent files start below its edge: their step scrolls them up into view, and
// the card points at where they are drawn then.
TEST(WelcomeTour, AStepWhoseTargetIsBelowTheWindowScrollsItIntoView) {
    HomeHarness h(testing::application_lists(), {1400, 560}, false);
    ASSERT_TRUE(h.input().click("welcome-start"));
    h.redraw();
    const auto recent = [&] { return h.bounds("start-recent-grid").value_or(*h.bounds("recent-empty")); };
    ASSERT_GT(recent().bottom(), 560);
    for (int step = 0; step < 2; ++step) {
        ASSERT_TRUE(h.input().click("tour-next"));
        h.redraw();
    }
    ASSERT_EQ(*h.state().tour.read(h.app()).current, 2u);
    h.redraw();
    const gui::Bounds shown = recent();
    EXPECT_GE(shown.top(), 0);
    EXPECT_LE(shown.bottom(), 560);
    const gui::Bounds coach = *h.bounds("coach");
    EXPECT_TRUE(coach.left() >= shown.right() || coach.right() <= shown.left() ||
                coach.top() >= shown.bottom() || coach.bottom() <= shown.top())
        << "the card is beside the target";
}

TEST_F(Welcome, OffersNothingWhenAnsweredOrNotOffered) {
    EXPECT_TRUE(h.has("welcome-sheet"));
    change_shell_setting(h.app(), [](ShellSettings& s) { s.welcomed = true; });
    h.redraw();
    EXPECT_FALSE(h.has("welcome"));

    struct NoWelcome : shell::testing::StubContent {
        bool offers_motion_and_mode_settings() const override { return false; }
    };
    change_shell_setting(h.app(), [](ShellSettings& s) { s.welcomed = false; });
    EXPECT_TRUE(welcome_due(h.content(), h.app()));
    EXPECT_FALSE(welcome_due(NoWelcome{}, h.app()));
}

TEST(WelcomeSheet, ANarrowWindowShrinksTheSheetAndKeepsTheColumnsEqual) {
    HomeHarness h(testing::application_lists(), {520, 760}, false);
    EXPECT_EQ(h.bounds("welcome-sheet")->size.width, 520);
    const gui::Bounds language = *h.bounds("welcome-language");
    const gui::Bounds appearance = *h.bounds("welcome-appearance");
    EXPECT_EQ(appearance.size.width, (520 - 2 * 28 - 16) / 2);
    EXPECT_EQ(appearance.origin.x - language.origin.x, appearance.size.width + 16);
    EXPECT_EQ(h.bounds("new")->size.width, 520 - 2 * 28);
}

TEST(WelcomeSheetScreenshots, LightAndDark) {
    for (const bool dark : {false, true}) {
        HomeHarness h(testing::application_lists(), {1000, 760}, false);
        if (dark) ui::apply_appearance(2, h.app());
        h.redraw();
        ui::testing::expect_matches_reference(
            h.window(), std::string("welcome_sheet") + (dark ? "_dark" : "_light") + ".png");
    }
}

}  // namespace
}  // namespace shell::home::view
