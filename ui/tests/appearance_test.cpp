#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/theme.hpp"
#include "ui/appearance.hpp"
#include "ui/desktop_appearance.hpp"
#include "ui/interface_mode.hpp"
#include "ui/palette.hpp"
#include "ui/theme_overrides.hpp"

namespace ui {
namespace {

TEST(ThemeOverrides, BaseThenAccentThenTheCaret) {
    const auto light = theme_overrides(light_base_overrides(), light_accent_overrides());
    const auto dark = theme_overrides(dark_base_overrides(), dark_accent_overrides());
    ASSERT_EQ(light.size(), 13u);
    ASSERT_EQ(dark.size(), 28u);
    EXPECT_EQ(light.back(), (std::pair<std::string, std::string>{"caret", "#d70a0f"}));
    EXPECT_EQ(dark.back(), (std::pair<std::string, std::string>{"caret", "#cf3236"}));
    EXPECT_EQ(light.front().first, "overlay");
    EXPECT_EQ(light[6].first, "primary.active.background");
    EXPECT_EQ(theme_overrides({}, light_accent_overrides()).size(), 7u);
    const OverridePair no_accent[] = {{"ring", "#d70a0f80"}};
    EXPECT_EQ(theme_overrides({}, no_accent).size(), 1u);
}

TEST(CanvasSurround, NeutralGreysAroundThePages) {
    const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    const gui::Rgba light = canvas_surround_color(false);
    const gui::Rgba dark = canvas_surround_color(true);
    EXPECT_EQ((std::array{byte(light.r), byte(light.g), byte(light.b)}), (std::array{227, 227, 230}));
    EXPECT_EQ((std::array{byte(dark.r), byte(dark.g), byte(dark.b)}), (std::array{22, 22, 24}));
}

// Two windows on the kit, a fake portal feeding the desktop's changes, and a spy on the theme.
struct AppearanceFixture : ::testing::Test {
    gui_kit::testing::KitHarness h{[](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        return gui::div().size_full().into_element();
    }};
    gui::WindowId second =
        gui_kit::open_window(h.app, {}, [this](gui::Window&, gui::App&) { return gui::AnyView(h.view); });
    int theme_applied = 0;
    gui::Subscription spy = h.app.observe_global<gui_kit::Theme>([this](gui::App&) { ++theme_applied; });
    std::optional<base::mpsc::Sender<bool>> portal;
    gui::Subscription changes;

    AppearanceFixture() {
        install_theme(h.app);
        auto [sender, receiver] = base::mpsc::unbounded<bool>();
        portal = std::move(sender);
        changes = receive_desktop_appearance_changes(h.app, std::move(receiver));
        h.app.run_until_idle();
        theme_applied = 0;
    }
    void desktop(bool dark) {
        (void)portal->send(dark);
        h.app.run_until_idle();
    }
    bool theme_dark() { return gui_kit::theme(h.app).is_dark(); }
};

TEST_F(AppearanceFixture, TheLaunchLaysOurColoursOverTheKitThemes) {
    const gui_kit::Theme& theme = gui_kit::theme(h.app);
    EXPECT_EQ(theme.light.at("caret"), gui::rgb(0xd70a0f));
    EXPECT_EQ(theme.dark.at("caret"), gui::rgb(0xcf3236));
    EXPECT_EQ(theme.dark.at("background"), gui::rgb(0x1e1e20));
    // A key we do not list keeps the kit's colour.
    EXPECT_EQ(theme.light.at("tooltip.background"), gui_kit::theme_registry(h.app)
                                                        .default_theme(gui_kit::ThemeMode::Light)
                                                        .colors.at("tooltip.background"));
}

TEST_F(AppearanceFixture, TheDesktopsChangesReachTheThemeAndEveryWindow) {
    // Following the desktop before any choice was applied.
    desktop(true);
    EXPECT_TRUE(theme_dark());
    EXPECT_TRUE(h.window().dark_appearance());
    EXPECT_TRUE(h.app.window(second)->dark_appearance());
    EXPECT_EQ(&ui_palette(h.app), &dark_palette());

    apply_appearance(0, h.app);
    desktop(false);
    EXPECT_FALSE(theme_dark());
    EXPECT_EQ(&ui_palette(h.app), &light_palette());

    // Light chosen: a dark desktop turns the windows but not the theme, and the theme is not touched.
    apply_appearance(1, h.app);
    h.app.run_until_idle();
    theme_applied = 0;
    desktop(true);
    EXPECT_FALSE(theme_dark());
    EXPECT_EQ(theme_applied, 0);
    EXPECT_TRUE(h.window().dark_appearance());

    // Any other byte is dark; applying the same choice again still re-applies the theme.
    apply_appearance(7, h.app);
    EXPECT_TRUE(theme_dark());
    h.app.run_until_idle();
    theme_applied = 0;
    const auto frames = h.window().frame_count();
    apply_appearance(7, h.app);
    h.app.run_until_idle();
    EXPECT_EQ(theme_applied, 1);
    EXPECT_GT(h.window().frame_count(), frames);

    // Following a dark desktop, then the desktop signals the same again: nothing to do.
    apply_appearance(0, h.app);
    h.app.run_until_idle();
    theme_applied = 0;
    desktop(true);
    EXPECT_TRUE(theme_dark());
    EXPECT_EQ(theme_applied, 0);
}

TEST_F(AppearanceFixture, TheSameInterfaceModeTwiceRedrawsOnce) {
    EXPECT_EQ(interface_mode(h.app), 0);
    int observed = 0;
    auto observer = h.app.observe_global<InterfaceMode>([&](gui::App&) { ++observed; });
    const auto frames = h.window().frame_count();
    set_interface_mode(1, h.app);
    h.app.run_until_idle();
    set_interface_mode(1, h.app);
    h.app.run_until_idle();
    EXPECT_EQ(observed, 1);
    EXPECT_EQ(h.window().frame_count(), frames + 1);
    set_interface_mode(0, h.app);
    h.app.run_until_idle();
    EXPECT_EQ(observed, 2);
    EXPECT_EQ(h.window().frame_count(), frames + 2);
    EXPECT_EQ(interface_mode(h.app), 0);
}

}  // namespace
}  // namespace ui
