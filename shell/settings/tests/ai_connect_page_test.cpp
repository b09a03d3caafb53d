#include "shell/settings/ai_connect_page.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "ai_bridge/assistant_settings.hpp"
#include "shell/ai/session.hpp"
#include "shell/ai/setup_actions.hpp"
#include "shell/app_info.hpp"
#include "shell/settings/tests/settings_fixture.hpp"

namespace shell::settings {
namespace {

using testing::ScopedEnv;
using testing::SettingsHarness;
using Kind = SettingsPage::Kind;

struct AiConnectPage : ::testing::Test {
    testing::ShortFolder folder;
    ScopedEnv data_home{"XDG_DATA_HOME", (folder.path / "data").string()};
    ScopedEnv config_home{"XDG_CONFIG_HOME", (folder.path / "config").string()};
    ScopedEnv home{"HOME", (folder.path / "home").string()};
    ScopedEnv codex_home{"CODEX_HOME", std::nullopt};
    SettingsHarness h;
    std::optional<ai::InstalledSession> installed;

    void install() {
        installed = ai::install_ai_session(h.app, std::make_shared<testing::IdleHost>());
        h.app.run_until_idle();
    }
    void TearDown() override {
        if (installed) ai::set_ai_connect(false, h.app);
        h.app.run_until_idle();
    }
    ai::Session& session() { return h.app.entity_value<ai::Session>(installed->session.id()); }
    void change(const std::function<void(ai::Session&)>& f) {
        installed->session.update(h.app, [&](ai::Session& s, gui::Context<ai::Session>& cx) {
            f(s);
            cx.notify();
        });
        h.app.run_until_idle();
    }
    // The texts of one card: 0 the session, 1 the assistants, 2 the other assistants.
    std::string card(std::size_t index) {
        const std::string body = h.texts_under("settings-body");
        const std::size_t assistants = body.find("|Assistants on this computer|");
        const std::size_t others = body.find("|Other assistants|");
        if (assistants == std::string::npos || others == std::string::npos) return "(no cards)";
        if (index == 0) return body.substr(0, assistants);
        if (index == 1) return body.substr(assistants + 1, others - assistants - 1);
        return body.substr(others + 1);
    }
    void show_page() {
        h.open({760, 900});
        h.show(SettingsPage::of(Kind::AiConnect));
    }
    std::vector<std::string> sidebar() {
        std::vector<std::string> ids;
        for (const auto& node : h.window().frame_record().nodes) {
            if (node.role == gui::Role::Tab) ids.push_back(node.id);
        }
        return ids;
    }
};

TEST_F(AiConnectPage, ListedOnceTheSessionExistsAndOpenedOnPageThree) {
    install_app_host(h.app, std::make_shared<testing::EditorLikeHost>());
    h.open();
    EXPECT_EQ(std::ranges::count(sidebar(), "settings-AiConnect"), 0);
    install();
    h.redraw();
    EXPECT_EQ(sidebar(),
              (std::vector<std::string>{"settings-General", "settings-Appearance", "settings-Pages",
                                        "settings-AiConnect", "settings-About"}));
    h.show(SettingsPage::of(Kind::AiConnect));
    EXPECT_EQ(h.texts_under("settings-body").substr(0, 11), "AI Connect|");
}

TEST_F(AiConnectPage, TheSessionsStatusAndItsRedraw) {
    install();
    show_page();
    EXPECT_NE(card(0).find("|Off"), std::string::npos) << card(0);
    // Off after a failed start: the failed status, and the session's change redraws the page.
    change([](ai::Session& s) { s.start_failed = true; });
    EXPECT_NE(card(0).find("AI Connect could not start. Try again, or restart Folvane."), std::string::npos);
    EXPECT_EQ(card(0).find("|Off"), std::string::npos);
    // The permission without AI Connect on offers nothing to take back.
    change([](ai::Session& s) { s.allow_for_session = true; });
    EXPECT_EQ(h.window().frame_record().find("ai-ask-again"), nullptr);

    ASSERT_TRUE(h.input().click("ai-connect-session"));
    ASSERT_TRUE(session().server != nullptr);
    EXPECT_NE(card(0).find("Waiting for an assistant"), std::string::npos);
    change([](ai::Session& s) {
        s.connected = {{1, "Claude"}, {2, "Codex"}, {3, "Claude"}};
        s.allow_for_session = true;
    });
    EXPECT_NE(card(0).find("Connected: \u2068Claude\u2069, \u2068Codex\u2069|"), std::string::npos)
        << card(0);
    ASSERT_TRUE(h.input().click("ai-ask-again"));
    EXPECT_FALSE(session().allow_for_session);
    EXPECT_EQ(h.window().frame_record().find("ai-ask-again"), nullptr);
}

// The line names each assistant once as the approval dialog does: names with nothing visible are
// one "Unnamed assistant", each name is isolated and a long one is cut.
TEST_F(AiConnectPage, TheConnectedLineShowsNamesAsTheApprovalDialogDoes) {
    install();
    show_page();
    ASSERT_TRUE(h.input().click("ai-connect-session"));
    ASSERT_TRUE(session().server != nullptr);
    const std::string fsi = "\u2068";
    const std::string pdi = "\u2069";
    change([](ai::Session& s) {
        s.connected = {
            {1, "\u3164\u3164"}, {2, "\u05D0\u05D1\u05D2 1"}, {3, " \u2800"}, {4, std::string(64, 'W')}};
    });
    const auto ten_a_byte = [](std::string_view text) { return 10.0f * static_cast<float>(text.size()); };
    // 23 bytes a name at most: the isolate's marks and "…" take 9 of them.
    EXPECT_EQ(ai_connect_status(session(), ten_a_byte, 230),
              "Connected: " + fsi + "Unnamed assistant" + pdi + ", " + fsi + "\u05D0\u05D1\u05D2 1" + pdi +
                  ", " + fsi + std::string(14, 'W') + "\u2026" + pdi);
    EXPECT_NE(card(0).find("Connected: " + fsi + "Unnamed assistant" + pdi + ", "), std::string::npos)
        << card(0);
    EXPECT_EQ(card(0).find(std::string(64, 'W')), std::string::npos) << card(0);
}

TEST_F(AiConnectPage, FromATemporaryPlaceOnlyRemoveIsOffered) {
    const auto executable = std::filesystem::temp_directory_path() / "folvane-copy" / "folvane";
    h.app.set_global(ai::page::ExecutableLocator{[executable] { return std::optional(executable); }});
    // Claude Desktop is set up for a copy elsewhere.
    const auto config = folder.path / "config" / "Claude" / "claude_desktop_config.json";
    ASSERT_TRUE(ai_bridge::write_settings_file(config, ai_bridge::AssistantKind::ClaudeDesktop,
                                               shell::app().product_tag, "/opt/folvane/folvane")
                    .has_value());
    install();
    show_page();
    const std::string assistants = card(1);
    EXPECT_NE(assistants.find("is running from a temporary place"), std::string::npos) << assistants;
    EXPECT_NE(assistants.find("Claude Desktop|Set up for Folvane in another folder|Remove|"),
              std::string::npos)
        << assistants;
    EXPECT_NE(h.window().frame_record().find("ai-setup-claude-false"), nullptr);
    EXPECT_EQ(h.window().frame_record().find("ai-setup-claude-true"), nullptr);
    // Codex is not found; its Set Up is left out too.
    EXPECT_NE(assistants.find("Codex|Not found on this computer"), std::string::npos) << assistants;
    EXPECT_EQ(h.window().frame_record().find("ai-setup-codex-true"), nullptr);
}

TEST_F(AiConnectPage, CopySettingsEndsTheAssistantsCardWithCopied) {
    install();
    show_page();
    EXPECT_NE(card(1).find("Codex|Not found on this computer|Set Up"), std::string::npos) << card(1);
    EXPECT_NE(card(2).find("Other assistants"), std::string::npos);
    ASSERT_TRUE(h.input().click("ai-copy-settings"));
    const std::string assistants = card(1);
    EXPECT_EQ(assistants.substr(assistants.rfind('|') + 1), "Copied");
    EXPECT_TRUE(h.app.clipboard().read_text().has_value());
}

}  // namespace
}  // namespace shell::settings
