#include <gtest/gtest.h>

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
        {"narrow", SettingsPage::of(Kind::General), 639},
    };
    for (const bool dark : {false, true}) {
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.name);
            SettingsHarness h;
            install_app_host(h.app, std::make_shared<testing::EditorLikeHost>());
            ml::models_state(h.app).wanted = {"speech-big", "subject", "elsewhere"};
            h.install_store();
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
