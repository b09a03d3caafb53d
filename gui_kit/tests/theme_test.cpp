#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/theme.hpp"

namespace gui_kit {
namespace {

TEST(Theme, ParsesHexColoursAndRefusesOthers) {
    struct Case {
        const char* text;
        std::optional<gui::Rgba> expected;
    };
    const Case cases[] = {
        {"#d70a0f", gui::rgb(0xd70a0f)},
        {"#D70A0F", gui::rgb(0xd70a0f)},
        {"#0000005c", gui::rgba(0x0000005c)},
        {"d70a0f", std::nullopt},
        {"#d70a0", std::nullopt},
        {"#d70a0fz0", std::nullopt},
        {"", std::nullopt},
        {"#12345678a", std::nullopt},
    };
    for (const auto& c : cases) {
        auto parsed = parse_hex_color(c.text);
        EXPECT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
        if (parsed && c.expected) {
            EXPECT_EQ(*parsed, *c.expected) << c.text;
        }
    }
}

TEST(Theme, OverridesReplaceOnlyTheKeysTheyList) {
    const auto registry = ThemeRegistry::with_builtin_themes();
    const auto& light = registry.default_theme(ThemeMode::Light).colors;
    const ColorOverrides overrides{
        {"primary.background", "#d70a0f"}, {"caret", "#d70a0f"}, {"overlay", "#0000005c"}};
    auto result = apply_overrides(light, overrides);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->at("primary.background"), gui::rgb(0xd70a0f));
    EXPECT_EQ(result->at("overlay"), gui::rgba(0x0000005c));
    for (const auto& [key, colour] : light) {
        if (key != "primary.background" && key != "caret" && key != "overlay") {
            EXPECT_EQ(result->at(key), colour) << key;
        }
    }
    auto bad = apply_overrides(light, ColorOverrides{{"ring", "red"}});
    ASSERT_FALSE(bad.has_value());
    EXPECT_EQ(bad.error().to_string(), "the colour \"red\" of \"ring\" is not a hexadecimal colour");
}

TEST(Theme, BuiltInThemesCarryEveryKeyTheViewsUse) {
    const char* keys[] = {
        "background",
        "foreground",
        "border",
        "input.border",
        "muted.foreground",
        "muted.background",
        "overlay",
        "popover.background",
        "accent.background",
        "secondary.background",
        "primary.background",
        "primary.foreground",
        "primary.hover.background",
        "primary.active.background",
        "ring",
        "selection.background",
        "caret",
        "title_bar.background",
        "title_bar.border",
        "sidebar.background",
        "sidebar.border",
        "sidebar.accent.background",
        "danger.background",
        "danger.foreground",
        "danger.hover.background",
        "danger.active.background",
        "button.danger.background",
        "button.danger.foreground",
        "button.danger.hover.background",
        "button.danger.active.background",
        "success.background",
    };
    const auto registry = ThemeRegistry::with_builtin_themes();
    for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        const auto& colors = registry.default_theme(mode).colors;
        for (const char* key : keys) EXPECT_TRUE(colors.contains(key)) << key;
    }
}

TEST(ThemeDeathTest, AMissingDefaultThemeIsFatal) {
    auto registry = ThemeRegistry::with_builtin_themes();
    registry.remove(default_dark_theme_name);
    EXPECT_EQ(&registry.default_theme(ThemeMode::Light), registry.find(default_light_theme_name));
    EXPECT_DEATH((void)registry.default_theme(ThemeMode::Dark), "no entry found for key");
}

TEST(Theme, SwitchingTheModeRecoloursTheNextFrame) {
    testing::KitHarness h([](gui::Window&, gui::Context<testing::FunctionView>& cx) {
        return gui::div().size_full().bg(theme_color(cx.app(), "background")).into_element();
    });
    const auto& registry = theme_registry(h.app);
    auto hex = [](gui::Rgba c) {
        return (static_cast<std::uint32_t>(c.r * 255 + 0.5f) << 16) |
               (static_cast<std::uint32_t>(c.g * 255 + 0.5f) << 8) |
               static_cast<std::uint32_t>(c.b * 255 + 0.5f);
    };
    const auto light = hex(registry.default_theme(ThemeMode::Light).colors.at("background"));
    const auto dark = hex(registry.default_theme(ThemeMode::Dark).colors.at("background"));
    EXPECT_EQ(h.pixel(10, 10), light);
    int observed = 0;
    auto subscription = h.app.observe_global<Theme>([&](gui::App&) { ++observed; });
    set_theme_mode(h.app, ThemeMode::Dark);
    h.app.run_until_idle();
    EXPECT_EQ(h.pixel(10, 10), dark);
    EXPECT_EQ(observed, 1);
    // Installed colour sets replace the kit's; the same mode again still tells the observers.
    auto dark_colors = registry.default_theme(ThemeMode::Dark).colors;
    dark_colors["background"] = gui::rgb(0x1e1e20);
    set_theme_colors(h.app, registry.default_theme(ThemeMode::Light).colors, dark_colors);
    set_theme_mode(h.app, ThemeMode::Dark);
    h.app.run_until_idle();
    EXPECT_EQ(h.pixel(10, 10), 0x1e1e20u);
    EXPECT_GE(observed, 2);
}

}  // namespace
}  // namespace gui_kit
