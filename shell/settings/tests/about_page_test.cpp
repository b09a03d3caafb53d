#include "shell/settings/about_page.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/data_dir.hpp"
#include "shell/ml/models_state.hpp"
#include "shell/settings/tests/settings_fixture.hpp"
#include "shell/shell_actions.hpp"
#include "shell/update/updates.hpp"

namespace shell::settings {
namespace {

using testing::SettingsHarness;
using Kind = SettingsPage::Kind;

TEST(ProjectText, OwnerAndNameOnEitherSite) {
    EXPECT_EQ(project_text("https://github.com/acme/speech"), "acme/speech");
    EXPECT_EQ(project_text("https://huggingface.co/people/subject"), "people/subject");
    EXPECT_EQ(project_text("https://github.com/https://github.com/acme/people"), "acme/people");
    EXPECT_EQ(project_text("https://example.org/runtime"), "https://example.org/runtime");
    EXPECT_EQ(project_text("http://github.com/acme/x"), "http://github.com/acme/x");
}

struct AboutPage : ::testing::Test {
    SettingsHarness h;
    void show() {
        h.open();
        h.show(SettingsPage::of(Kind::About));
    }
    void TearDown() override { testing::update_configured = false; }
};

TEST_F(AboutPage, OneRowPerProjectWithItsLicencesAndTheFullAddressOpened) {
    ml::models_state(h.app).wanted = {"speech-big", "speech-small", "subject"};
    const auto rows = acknowledgements(h.app);
    ASSERT_EQ(rows.size(), 3u);  // acme/speech, the subject's and its runtime's
    EXPECT_EQ(rows[0].licences, "MIT, CC-BY-4.0");
    EXPECT_EQ(rows[1].project, "https://huggingface.co/people/subject");
    show();
    const std::string body = h.texts_under("settings-body");
    EXPECT_NE(body.find("Acknowledgements"), std::string::npos);
    EXPECT_NE(body.find("acme/speech, MIT, CC-BY-4.0 licence"), std::string::npos) << body;
    EXPECT_NE(body.find("people/subject, Apache-2.0 licence"), std::string::npos) << body;
    EXPECT_EQ(h.window().frame_record().find("ack-speech-small"), nullptr);
    ASSERT_TRUE(h.input().click("ack-subject"));
    ASSERT_TRUE(h.input().click("write-support"));
    EXPECT_EQ(h.opened_urls, (std::vector<std::string>{"https://huggingface.co/people/subject",
                                                       "mailto:support@folvane.example"}));
}

TEST_F(AboutPage, WithoutAnUpdateConfigurationTheMiddleRowIsEmpty) {
    show();
    const std::string body = h.texts_under("settings-body");
    EXPECT_EQ(body,
              "About|Folvane|Version 1.2.1|Support|support@folvane.example|Write to us|Log files|"
              "Support may ask for these. They hold no document content.|Open folder");
    EXPECT_EQ(h.window().frame_record().find("check-updates"), nullptr);
}

TEST_F(AboutPage, TheCheckButtonWaitsWhileACheckRuns) {
    testing::update_configured = true;
    auto updates =
        h.app.new_entity<update::Updates>([](gui::Context<update::Updates>&) { return update::Updates{}; });
    h.app.set_global(update::UpdatesGlobal{updates});
    int asked = 0;
    auto listener = h.app.on_action<CheckForUpdates>(gui::DispatchPhase::Bubble,
                                                     [&](const CheckForUpdates&, gui::App&) { ++asked; });
    h.install_store();
    show();
    EXPECT_EQ(h.texts_under("check-updates"), "Check Now");
    ASSERT_TRUE(h.input().click("check-updates"));
    EXPECT_EQ(asked, 1);
    updates.update(h.app, [](update::Updates& u, gui::Context<update::Updates>& cx) {
        u.state = update::Checking{};
        cx.notify();
    });
    h.app.run_until_idle();
    EXPECT_EQ(h.texts_under("check-updates"), "Checking…");
    EXPECT_TRUE(h.window().frame_record().find("check-updates")->states.disabled);
    h.input().click("check-updates");
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(h.input().click("check-updates-auto"));
    EXPECT_FALSE(h.app.global<SettingsGlobal>().store->shell_settings().check_updates);
}

TEST_F(AboutPage, OpenFolderMakesTheLogsFolderFirst) {
    const auto logs = *platform::logs_dir();
    std::filesystem::remove_all(logs);
    show();
    ASSERT_TRUE(h.input().click("open-logs"));
    EXPECT_TRUE(std::filesystem::is_directory(logs));
    EXPECT_EQ(h.opened_urls, std::vector<std::string>{logs.native()});
}

}  // namespace
}  // namespace shell::settings
