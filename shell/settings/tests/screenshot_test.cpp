#include <gtest/gtest.h>

#include "shell/ai/session.hpp"
#include "shell/ml/models_state.hpp"
#include "shell/settings/tests/settings_fixture.hpp"
#include "ui/appearance.hpp"
#include "ui/tests/reference_image.hpp"

namespace shell::settings {
namespace {

using testing::SettingsHarness;
using Kind = SettingsPage::Kind;

struct Shot {
    const char* name;
    SettingsPage page;
    float width;
};

// Every page at the window's opening size and the narrow sidebar, in both themes.
TEST(SettingsScreenshots, EveryPageInBothThemes) {
    const Shot shots[] = {
        {"general", SettingsPage::of(Kind::General), 760},
        {"appearance", SettingsPage::of(Kind::Appearance), 760},
        {"pages", SettingsPage::host_page("Pages"), 760},
        {"models", SettingsPage::of(Kind::Models), 760},
        {"about", SettingsPage::of(Kind::About), 760},
        {"ai_connect", SettingsPage::of(Kind::AiConnect), 760},
        {"narrow", SettingsPage::of(Kind::General), 639},
    };
    // The assistants' statuses come from folders of the test's own.
    testing::ShortFolder folder;
    testing::ScopedEnv config_home{"XDG_CONFIG_HOME", (folder.path / "config").string()};
    testing::ScopedEnv home{"HOME", (folder.path / "home").string()};
    testing::ScopedEnv codex_home{"CODEX_HOME", std::nullopt};
    for (const bool dark : {false, true}) {
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.name);
            SettingsHarness h;
            install_app_host(h.app, std::make_shared<testing::EditorLikeHost>());
            ml::models_state(h.app).wanted = {"speech-big", "subject", "elsewhere"};
            h.install_store();
            const auto session = ai::install_ai_session(h.app, std::make_shared<testing::IdleHost>());
            if (dark) ui::apply_appearance(2, h.app);
            h.open({shot.width, 540});
            h.show(shot.page);
            ui::testing::expect_matches_reference(
                h.window(), std::string("settings_") + shot.name + (dark ? "_dark" : "_light") + ".png");
        }
    }
}

}  // namespace
}  // namespace shell::settings
