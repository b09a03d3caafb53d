#include "shell/settings_store.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gui/tests/settle_until.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "shell/choice_items.hpp"
#include "shell/reduce_motion.hpp"
#include "shell/tests/temp_folder.hpp"
#include "texts/system_language.hpp"
#include "ui/interface_mode.hpp"

namespace shell {
namespace {

using texts::Language;

// What a change did, through spies on every side effect.
struct Seen {
    int saves = 0;
    std::string saved_kind;  // "preferences" or "shell"
    std::optional<Language> language;
    int appearance = 0;
    int mode = 0;
    int reduce_motion = 0;
    int refreshes = 0;
    int notified = 0;
};

struct Spies {
    Seen seen;
    bool desktop_reduces_motion = false;
    SettingsEffects effects() {
        return {
            .save =
                [this](const SettingsStore& store, gui::App&) {
                    ++seen.saves;
                    seen.saved_kind = store.as_any().type() == typeid(Preferences) ? "preferences" : "shell";
                },
            .set_language = [this](Language l) { seen.language = l; },
            .apply_appearance = [this](std::uint8_t, gui::App&) { ++seen.appearance; },
            .set_interface_mode = [this](std::uint8_t, gui::App&) { ++seen.mode; },
            .reduce_motion =
                [this](gui::App& app) {
                    ++seen.reduce_motion;
                    system_reduce_motion(app, [this] { return desktop_reduces_motion; });
                },
            .refresh_windows = [this](gui::App&) { ++seen.refreshes; },
        };
    }
};

SettingsHandle preferences_store(const std::function<void(Preferences&)>& change = {}) {
    Preferences p;
    if (change) change(p);
    return std::make_shared<PreferencesStore>(p);
}

TEST(SettingsChange, SideEffectsFollowWhatChanged) {
    ::setenv("LANGUAGE", "fr", 1);
    const Language system = texts::system_language();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string name;
        SettingsHandle installed;  // none: no store installed
        bool desktop_reduces_motion = false;
        // Builds the change from the installed or fallback store.
        std::function<void(gui::App&, const SettingsEffects&)> change;
        int saves;
        std::optional<Language> language;
        int appearance, mode, reduce_motion, refreshes;
        bool effective_reduce_motion = false;
    };
    const Case cases[] = {
        {"mode already in effect", preferences_store(), false,
         [](gui::App& app, const SettingsEffects& fx) {
             change_shell_setting(
                 app, [](ShellSettings& s) { s.advanced = false; }, fx);
         },
         0, std::nullopt, 0, 0, 0, 0},
        {"German to the system's language",
         preferences_store([](Preferences& p) { p.language = Language::German; }), false,
         [](gui::App& app, const SettingsEffects& fx) {
             change_shell_setting(
                 app, [](ShellSettings& s) { s.language.reset(); }, fx);
         },
         1, system, 0, 0, 0, 1},
        {"language stays absent while another field changes", preferences_store(), false,
         [](gui::App& app, const SettingsEffects& fx) {
             change_shell_setting(
                 app, [](ShellSettings& s) { s.welcomed = true; }, fx);
         },
         1, std::nullopt, 0, 0, 0, 1},
        {"a language above 6 is capped", preferences_store(), false,
         [](gui::App& app, const SettingsEffects& fx) {
             change_shell_setting(
                 app, [](ShellSettings& s) { s.language = static_cast<Language>(9); }, fx);
         },
         1, Language::Romanian, 0, 0, 0, 1},
        {"nudge alone", preferences_store(), false,
         [](gui::App& app, const SettingsEffects& fx) {
             change_preference(
                 app, [](Preferences& p) { p.nudge = 2; }, fx);
         },
         1, std::nullopt, 0, 0, 0, 1},
        {"reduce motion off while the desktop reduces it",
         preferences_store([](Preferences& p) { p.reduce_motion = true; }), true,
         [](gui::App& app, const SettingsEffects& fx) {
             change_shell_setting(
                 app, [](ShellSettings& s) { s.reduce_motion = false; }, fx);
         },
         1, std::nullopt, 0, 0, 1, 1, true},
        {"appearance and mode", preferences_store(), false,
         [](gui::App& app, const SettingsEffects& fx) {
             change_shell_setting(
                 app,
                 [](ShellSettings& s) {
                     s.appearance = AppearanceSetting::Dark;
                     s.advanced = true;
                 },
                 fx);
         },
         1, std::nullopt, 1, 1, 0, 1},
        {"recent colour slot 3 empty against black", preferences_store(), false,
         [](gui::App& app, const SettingsEffects& fx) {
             change_preference(
                 app,
                 [](Preferences& p) {
                     p.recent_colors[3] = Rgb{0, 0, 0};
                 },
                 fx);
         },
         1, std::nullopt, 0, 0, 0, 1},
        {"a NaN never equals itself", preferences_store([nan](Preferences& p) { p.nudge = nan; }), false,
         [](gui::App& app, const SettingsEffects& fx) {
             change_preference(
                 app, [](Preferences&) {}, fx);
         },
         1, std::nullopt, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gui::App app;
        if (c.installed) app.set_global(SettingsGlobal{c.installed});
        app.reduce_motion = c.installed && c.installed->shell_settings().reduce_motion;
        Spies spies;
        spies.desktop_reduces_motion = c.desktop_reduces_motion;
        auto observer = app.observe_global<SettingsGlobal>([&](gui::App&) { ++spies.seen.notified; });
        app.run_until_idle();
        c.change(app, spies.effects());
        app.run_until_idle();
        const Seen& seen = spies.seen;
        EXPECT_EQ(seen.saves, c.saves);
        EXPECT_EQ(seen.notified, c.saves);
        EXPECT_EQ(seen.language, c.language);
        EXPECT_EQ(seen.appearance, c.appearance);
        EXPECT_EQ(seen.mode, c.mode);
        EXPECT_EQ(seen.reduce_motion, c.reduce_motion);
        EXPECT_EQ(seen.refreshes, c.refreshes);
        EXPECT_EQ(app.reduce_motion, c.effective_reduce_motion);
        if (c.saves == 0) {
            EXPECT_EQ(installed_settings(app), c.installed);
        }
    }
    ::unsetenv("LANGUAGE");
}

TEST(SettingsChange, WithNoStoreTheShellPartIsInstalledAndSaved) {
    gui::App app;
    EXPECT_EQ(current_settings(app), Preferences{});
    Spies spies;
    change_shell_setting(
        app, [](ShellSettings& s) { s.advanced = true; }, spies.effects());
    EXPECT_EQ(spies.seen.saved_kind, "shell");
    EXPECT_EQ(spies.seen.mode, 1);
    ASSERT_NE(installed_settings(app), nullptr);
    EXPECT_TRUE(installed_settings(app)->shell_settings().advanced);
    // A store of the shell part alone gives the editor the defaults.
    EXPECT_EQ(current_settings(app), Preferences{});

    // An editor preference then replaces it with the full record.
    change_preference(
        app, [](Preferences& p) { p.units = Units::Inches; }, spies.effects());
    EXPECT_EQ(spies.seen.saved_kind, "preferences");
    EXPECT_EQ(current_settings(app).units, Units::Inches);
}

TEST(SettingsChange, ChoiceItemsCheckTheCurrentValueAndSetTheirField) {
    gui::App app;
    app.set_global(SettingsGlobal{preferences_store()});
    ChoiceRow row{{{"Start screen", 0}, {"Last document", 1}},
                  std::make_shared<const ShellByteSetter>(
                      [](ShellSettings& s, std::uint8_t v) { s.on_launch = static_cast<LaunchChoice>(v); }),
                  0};
    auto items = choice_items(row);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].checked);
    EXPECT_FALSE(items[1].checked);
    gui_kit::testing::KitHarness h([](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        return gui::div().into_element();
    });
    h.app.set_global(SettingsGlobal{preferences_store()});
    items[1].on_select(h.window(), h.app);
    EXPECT_EQ(current_settings(h.app).on_launch, LaunchChoice::LastDocument);

    set_byte_preference([](Preferences& p, std::uint8_t v) { p.panel_tab = v; }, 3, h.app);
    EXPECT_EQ(current_settings(h.app).panel_tab, 3);
    EXPECT_EQ(current_settings(h.app).on_launch, LaunchChoice::LastDocument);
}

TEST(SystemReduceMotion, SettingFirstThenTheDesktopAndARedrawOnlyOnAChange) {
    gui_kit::testing::KitHarness h([](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        return gui::div().into_element();
    });
    int asked = 0;
    bool desktop = true;
    const auto ask = [&] {
        ++asked;
        return desktop;
    };
    system_reduce_motion(h.app, ask);  // no store: the desktop alone decides
    EXPECT_TRUE(h.app.reduce_motion);
    EXPECT_TRUE(h.window().needs_draw());
    h.app.run_until_idle();
    system_reduce_motion(h.app, ask);
    EXPECT_FALSE(h.window().needs_draw());

    h.app.set_global(SettingsGlobal{preferences_store([](Preferences& p) { p.reduce_motion = true; })});
    desktop = false;
    asked = 0;
    system_reduce_motion(h.app, ask);
    EXPECT_TRUE(h.app.reduce_motion);
    EXPECT_EQ(asked, 0);

    h.app.set_global(SettingsGlobal{preferences_store()});
    h.app.run_until_idle();
    system_reduce_motion(h.app, ask);
    EXPECT_FALSE(h.app.reduce_motion);
    EXPECT_TRUE(h.window().needs_draw());
}

}  // namespace
}  // namespace shell

namespace shell {
namespace {

TEST(SettingsChange, TheLiveSaveWritesTheModeInTheBackground) {
    testing::TempFolder temp;
    ::setenv("XDG_DATA_HOME", temp.path().c_str(), 1);
    gui::App app;
    choose_interface_mode(true, app);
    EXPECT_EQ(ui::interface_mode(app), 1);
    const auto file = temp / "org.folvane.Folvane" / "preferences.json";
    EXPECT_TRUE(gui::testing::settle_until(app, [&] { return std::filesystem::exists(file); }));
    ::unsetenv("XDG_DATA_HOME");
    // The shell core writes the shell part over the editor preferences on disk, so it reads back.
    EXPECT_NE(testing::read_file(file).find("\"advanced\": true"), std::string::npos);
}

}  // namespace
}  // namespace shell
