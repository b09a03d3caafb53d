#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/theme.hpp"
#include "ui/components/slider/slider.hpp"
#include "ui/tests/reference_image.hpp"

namespace ui::components::slider {
namespace {

Slider styled(const char* id, const char* label, TrackStyle style, double value) {
    Slider slider;
    slider.id = id;
    slider.label = label;
    slider.unit = "%";
    slider.value = value;
    slider.min = -100;
    slider.max = 100;
    slider.default_value = 0;
    slider.step = 1;
    slider.track_style = style;
    slider.on_change = std::make_shared<const std::function<void(double, gui::Window&, gui::App&)>>(
        [](double, gui::Window&, gui::App&) {});
    return slider;
}

void compare_sliders(gui_kit::ThemeMode mode, const char* name) {
    gui_kit::testing::KitHarness h(
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            return gui::div()
                .size_full()
                .p(gui::px(16))
                .flex_col()
                .gap(gui::px(14))
                .child(styled("warmth", "Warmth", TrackStyle::CoolToWarm, 40))
                .child(styled("tint", "Tint", TrackStyle::GreenToMagenta, -25))
                .child(styled("amount", "Amount", TrackStyle::Plain, 60))
                .into_element();
        },
        {260, 180});
    gui_kit::set_theme_mode(h.app, mode);
    h.redraw();
    ui::testing::expect_matches_reference(h.window(), name);
}

TEST(SliderScreenshot, LightThemeMatchesItsReference) {
    compare_sliders(gui_kit::ThemeMode::Light, "sliders_light.png");
}

TEST(SliderScreenshot, DarkThemeMatchesItsReference) {
    compare_sliders(gui_kit::ThemeMode::Dark, "sliders_dark.png");
}

}  // namespace
}  // namespace ui::components::slider
