#include <gtest/gtest.h>

#include "shell/settings_store.hpp"
#include "shell/update/tests/update_fixture.hpp"

namespace shell::update {
namespace {

using namespace std::chrono_literals;
using testing::UpdateFixture;

void expect_prompt(const gui_kit::PromptOptions& prompt, std::string_view message,
                   std::optional<std::string> detail, std::string_view button) {
    EXPECT_EQ(prompt.level, gui_kit::PromptLevel::Info);
    EXPECT_EQ(prompt.title, message);
    EXPECT_EQ(prompt.detail, detail);
    ASSERT_EQ(prompt.buttons.size(), 1u);
    EXPECT_EQ(prompt.buttons[0].label, button);
}

TEST(UpdateCheck, TheActionChecksInTheBubblePhaseAfterTheCurrentUpdate) {
    UpdateFixture f;
    f.install();
    const CheckForUpdates action;
    bool handled = false;
    f.app.dispatch_app_action(typeid(CheckForUpdates), &action, gui::DispatchPhase::Capture, handled);
    f.settle();
    EXPECT_FALSE(handled);
    EXPECT_TRUE(f.is<Idle>());

    f.app.begin_update();
    f.request_check();
    EXPECT_TRUE(f.is<Idle>());
    f.app.end_update();
    EXPECT_TRUE(f.is<Checking>());
    ASSERT_TRUE(f.wait_calls(1));
    f.fake->answer(0, CheckResult(std::nullopt));
    f.settle();
    EXPECT_TRUE(f.is<Idle>());
    EXPECT_EQ(f.stamp(), f.wall_now());
    ASSERT_EQ(f.prompts().size(), 1u);
    expect_prompt(f.prompts()[0], "Folvane is up to date", "Version 1.2.1 is the newest one.", "OK");
}

TEST(UpdateCheck, TwoRequestsStartOneCheckAndAFailureSaysSoWithoutAStamp) {
    UpdateFixture f;
    f.install();
    f.request_check();
    f.request_check();
    ASSERT_TRUE(f.wait_calls(1));
    f.settle();
    EXPECT_EQ(f.fake->calls(), 1u);
    f.fake->answer(0, testing::failure());
    f.settle();
    EXPECT_TRUE(f.is<Idle>());
    EXPECT_EQ(f.stamp(), std::nullopt);
    EXPECT_EQ(f.warnings, std::vector<std::string>{"update check failed: network: refused"});
    ASSERT_EQ(f.prompts().size(), 1u);
    expect_prompt(f.prompts()[0], "Couldn’t check for updates",
                  "Check your internet connection and try again.", "OK");

    texts::set_ui_language(texts::Language::Spanish);
    f.request_check();
    ASSERT_TRUE(f.wait_calls(2));
    f.fake->answer(1, CheckResult(std::nullopt));
    f.settle();
    ASSERT_EQ(f.prompts().size(), 2u);
    expect_prompt(f.prompts()[1], "Folvane está actualizado", "La versión 1.2.1 es la más reciente.",
                  "Aceptar");
}

TEST(UpdateCheck, AnAutomaticStartCancelsARunningManualCheck) {
    UpdateFixture f;
    f.install();
    f.request_check();
    ASSERT_TRUE(f.wait_calls(1));
    f.app.global<UpdatesGlobal>().entity.update(
        f.app, [](Updates& u, gui::Context<Updates>& cx) { start_update_check(u, cx, false); });
    ASSERT_TRUE(f.wait_calls(2));

    // The manual check's offer arrives but is never applied.
    f.fake->answer(0, testing::test_offer());
    ASSERT_TRUE(f.fake->wait_finished(1));
    f.settle();
    EXPECT_TRUE(f.is<Checking>());
    EXPECT_EQ(f.stamp(), std::nullopt);

    f.fake->answer(1, testing::failure());
    f.settle();
    EXPECT_TRUE(f.is<Idle>());
    EXPECT_EQ(f.stamp(), std::nullopt);
    EXPECT_TRUE(f.prompts().empty());
}

TEST(UpdateCheck, AnOfferIsKeptUntilALaterCheckFails) {
    UpdateFixture f;
    f.install();
    f.request_check();
    ASSERT_TRUE(f.wait_calls(1));
    f.fake->answer(0, testing::test_offer());
    f.settle();
    ASSERT_TRUE(f.is<Available>());
    EXPECT_EQ(std::get<Available>(f.updates().state).offer, testing::test_offer());
    EXPECT_TRUE(f.prompts().empty());
    ASSERT_TRUE(f.stamp().has_value());

    std::filesystem::remove(f.home / "data/org.folvane.Folvane" / update_stamp_name);
    f.request_check();
    ASSERT_TRUE(f.wait_calls(2));
    EXPECT_TRUE(f.is<Checking>());
    f.fake->answer(1, testing::failure());
    f.settle();
    EXPECT_TRUE(f.is<Idle>());
    EXPECT_EQ(f.stamp(), std::nullopt);
    EXPECT_EQ(f.prompts().size(), 1u);
}

TEST(UpdateCheck, WithoutAConfigurationTheRequestSaysSoAndNothingIsScheduled) {
    UpdateFixture f;
    // One key that decodes to 31 bytes spoils a list with a good key.
    testing::test_keys = *testing::test_keys + "short: " + base::base64::encode(std::string(31, 'k')) + "\n";
    f.install();
    EXPECT_FALSE(f.updates().schedule.valid());
    f.request_check();
    f.settle();
    ASSERT_EQ(f.prompts().size(), 1u);
    expect_prompt(f.prompts()[0], "This version doesn’t check for updates.", std::nullopt, "OK");
    for (int hour = 0; hour < 48; ++hour) f.advance(3600s);
    EXPECT_EQ(f.fake->calls(), 0u);
}

TEST(UpdateCheck, WithoutAMainWindowNothingHappensAndAClosedOneIsLogged) {
    UpdateFixture f;
    f.install();
    f.app.set_global(MainWindow{});
    check_for_updates_now(f.app);
    f.app.set_global(MainWindow{f.kit.window_id + 100});
    check_for_updates_now(f.app);
    f.settle();
    EXPECT_EQ(f.fake->calls(), 0u);
    EXPECT_TRUE(f.prompts().empty());
    EXPECT_EQ(f.warnings,
              std::vector<std::string>{"checking for updates found no main window: window not found"});
}

TEST(UpdateSchedule, TheFirstCheckRunsEightSecondsAfterLaunchWithoutAStamp) {
    UpdateFixture f;
    f.install();
    f.advance(7s);
    f.settle();
    EXPECT_EQ(f.fake->calls(), 0u);
    f.advance(1s);
    ASSERT_TRUE(f.wait_calls(1));
    f.fake->answer(0, CheckResult(std::nullopt));
    f.settle();
    EXPECT_EQ(f.stamp(), f.wall_now());
    EXPECT_TRUE(f.prompts().empty());
}

TEST(UpdateSchedule, AStampOf23HoursAgoPutsTheCheckAtThePass24To25HoursAfterIt) {
    UpdateFixture f;
    write_update_stamp(f.wall_now() - 23 * 3600);
    f.install();
    f.advance(8s);
    f.advance(3599s);  // 23 h 59 min 59 s after the stamp... and one pass
    f.settle();
    EXPECT_EQ(f.fake->calls(), 0u);
    f.advance(1s);  // the pass at 3608 s, 24 h and 8 s after the stamp
    ASSERT_TRUE(f.wait_calls(1));
    f.fake->answer(0, CheckResult(std::nullopt));
    f.settle();
    f.advance(3600s);
    f.settle();
    EXPECT_EQ(f.fake->calls(), 1u);
}

TEST(UpdateSchedule, AFailingServerIsTriedEveryHour) {
    UpdateFixture f;
    f.install();
    f.advance(8s);
    ASSERT_TRUE(f.wait_calls(1));
    f.fake->answer(0, testing::failure());
    f.settle();
    f.advance(3600s);
    ASSERT_TRUE(f.wait_calls(2));
    f.fake->answer(1, CheckResult(std::nullopt));
    f.settle();
    EXPECT_TRUE(f.stamp().has_value());
}

TEST(UpdateSchedule, AutomaticChecksOffStillLetTheUserCheckAndStamp) {
    UpdateFixture f;
    f.automatic = false;
    f.install();
    for (int hour = 0; hour < 48; ++hour) f.advance(3600s);
    f.settle();
    EXPECT_EQ(f.fake->calls(), 0u);
    f.request_check();
    ASSERT_TRUE(f.wait_calls(1));
    f.fake->answer(0, CheckResult(std::nullopt));
    f.settle();
    EXPECT_EQ(f.stamp(), f.wall_now());
}

TEST(UpdateSchedule, AutomaticChecksFollowTheInstalledSetting) {
    gui::App app;
    EXPECT_TRUE(automatic_checks_on(app));
    Preferences off;
    off.check_updates = false;
    app.set_global(SettingsGlobal{std::make_shared<const PreferencesStore>(off)});
    EXPECT_FALSE(automatic_checks_on(app));
    ShellSettings on;
    app.set_global(SettingsGlobal{std::make_shared<const ShellSettingsStore>(on)});
    EXPECT_TRUE(automatic_checks_on(app));
}

TEST(UpdateKeys, ListRules) {
    const auto key = manifest_client::testing::SigningKey().public_key;
    const std::string good = testing::key_line("a", key);
    manifest_client::PublicKey neutral{};
    neutral[0] = 1;
    const std::string encoded = good.substr(2);
    struct Case {
        std::string list;
        bool usable;
    };
    const std::vector<Case> cases = {
        {"", false},
        {"# only a comment\n\n   \n", false},
        {good, true},
        {"  a  :  " + encoded + "  \r\n# comment\n" + good, true},
        {good + "\nb:" + encoded.substr(0, encoded.size() - 1), false},  // no padding
        {good + "\n" + testing::key_line("c", neutral), false},
        {good + "\nno colon", false},
        {good + "\nd: " + base::base64::encode(std::string(33, 'k')), false},
        {good + "\n\xff", false},
    };
    for (const Case& c : cases) EXPECT_EQ(read_update_keys(c.list).has_value(), c.usable) << c.list;
    auto keys = read_update_keys("  a  :  " + encoded + "  \n:" + encoded);
    ASSERT_TRUE(keys.has_value());
    ASSERT_EQ(keys->size(), 2u);
    EXPECT_EQ((*keys)[0].id, "a");
    EXPECT_EQ((*keys)[0].key, key);
    EXPECT_EQ((*keys)[1].id, "");
}

}  // namespace
}  // namespace shell::update
