#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include <fmt/format.h>

#include "ui/color_math.hpp"
#include "ui/palette.hpp"

namespace ui {
namespace {

// "#rrggbb", with the alpha byte appended when the colour is translucent.
std::string hex8(gui::Rgba c) {
    const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    std::string out = fmt::format("#{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b));
    if (byte(c.a) < 255) out += fmt::format("{:02x}", byte(c.a));
    return out;
}

TEST(UiPalette, BothRecordsMatchTheTableAtEightBits) {
    // Alphas written as bytes: 0.051 is 0d, 0.120 of the accent 1f, 0.650 a6, 0.750 bf.
    const char* light[] = {
        "#d70a0f",   "#c2090d",   "#ad080c", "#ffffff",   "#d70a0f",   "#d70a0f1f", "#d70a0fa6",
        "#2f7bf6",   "#ececef",   "#f6f6f7", "#fbfbfc",   "#ffffff",   "#e4e4e8",   "#0000000d",
        "#18181b0f", "#18181b1c", "#e4e4e7", "#8e8e96",   "#18181b",   "#52525b",   "#6b6b74",
        "#a1a1aa",   "#16803c",   "#a15c00", "#c4231b",   "#2457d6",   "#16803c1a", "#e08c0024",
        "#2457d61a", "#0000005c", "#1f1f22", "#f4f4f5",   "#ffffff1a", "#ffffff2e", "#ff6b62",
        "#ffffff",   "#ffffff",   "#ffffff", "#0000002e", "#00000040", "#ffffff",   "#e6e6ea",
        "#0000000d",
    };
    const char* dark[] = {
        "#cf3236",   "#d93a3e",   "#c42d31", "#ffffff",   "#de7073",   "#cf32363d", "#de7073bf",
        "#4b8dff",   "#141416",   "#222225", "#1b1b1e",   "#2a2a2e",   "#111113",   "#00000047",
        "#ffffff12", "#ffffff1f", "#2e2e33", "#74747c",   "#f4f4f5",   "#b4b4bc",   "#8f8f98",
        "#5c5c63",   "#3ecf7a",   "#f0b429", "#ff6b62",   "#6aa5ff",   "#3ecf7a24", "#f0b42924",
        "#6aa5ff24", "#0000007a", "#2f2f33", "#f4f4f5",   "#ffffff1a", "#ffffff2e", "#ff6b62",
        "#ffffff",   "#ffffff21", "#ffffff", "#0000002e", "#00000040", "#3a3a3f",   "#2c2c30",
        "#00000040",
    };
    const auto light_colors = light_palette().colors();
    const auto dark_colors = dark_palette().colors();
    for (std::size_t i = 0; i < UiPalette::color_count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hex8(light_colors[i]), light[i]);
        EXPECT_EQ(hex8(dark_colors[i]), dark[i]);
    }
    EXPECT_FALSE(light_palette().dark);
    EXPECT_TRUE(dark_palette().dark);
    EXPECT_NEAR(dark_palette().focus_ring.a, 0.75f, 1e-4f);
}

TEST(UiPalette, TheAccentDecidesTheTextOnItAndInIt) {
    // The built-in accents keep white on them, at about 5.4.
    EXPECT_NEAR(contrast_ratio(gui::rgb(0xffffff), gui::rgb(0xd70a0f)), 5.4f, 0.1f);
    const OverridePair yellow_pair{"primary.background", "#ffeb33"};  // hue 0.15, s 1, l 0.6
    for (const bool dark : {false, true}) {
        const UiPalette p = build_palette(dark, std::span(&yellow_pair, 1));
        EXPECT_EQ(hex8(p.on_accent), "#111113");
        if (!dark) {
            EXPECT_NEAR(to_hsla(p.accent_text).l, 0.25f, 0.006f);
        }
    }
}

TEST(UiPalette, MissingOrMalformedStatesDeriveFromTheAccent) {
    const OverridePair only_accent[] = {{"primary.background", "#d70a0f"},
                                        {"primary.hover.background", "#12345"}};
    const Hsla accent = to_hsla(gui::rgb(0xd70a0f));
    const UiPalette light = build_palette(false, only_accent);
    EXPECT_NEAR(to_hsla(light.accent_hover).l, accent.l - 0.06f, 0.002f);
    EXPECT_NEAR(to_hsla(light.accent_pressed).l, accent.l - 0.12f, 0.002f);
    const UiPalette dark = build_palette(true, only_accent);
    EXPECT_NEAR(to_hsla(dark.accent_hover).l, accent.l + 0.04f, 0.002f);
    EXPECT_NEAR(to_hsla(dark.accent_pressed).l, accent.l - 0.03f, 0.002f);
    // No accent at all: the built-in one of the appearance.
    EXPECT_EQ(hex8(build_palette(true, {}).accent), "#cf3236");
}

TEST(UiPalette, TwoThreadsAskingAtOnceBuildTheRecordOnce) {
    PaletteOnce once;
    std::atomic<int> builds = 0;
    const auto build = [&] {
        ++builds;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return build_palette(false, {});
    };
    const UiPalette* seen[2] = {};
    std::thread a([&] { seen[0] = &once.get(build); });
    std::thread b([&] { seen[1] = &once.get(build); });
    a.join();
    b.join();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(&light_palette(), &light_palette());
}

}  // namespace
}  // namespace ui
