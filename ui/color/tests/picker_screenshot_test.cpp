#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/theme.hpp"
#include "ui/color/custom_color.hpp"
#include "ui/color/recent_colors.hpp"
#include "ui/tests/reference_image.hpp"

namespace ui::color {
namespace {

RecentColors sample_recent(gui::App&) {
    return {Rgb24{230, 57, 70}, Rgb24{29, 53, 87}, std::nullopt, Rgb24{42, 157, 143}, Rgb24{244, 162, 97}};
}
void ignore_recent(gui::App&, const RecentColors&) {}

void compare_open_picker(gui_kit::ThemeMode mode, const char* name) {
    gui_kit::testing::KitHarness h(
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            CustomColor control;
            control.on_change = std::make_shared<const std::function<void(Rgb24, gui::Window&, gui::App&)>>(
                [](Rgb24, gui::Window&, gui::App&) {});
            control.id = "fill-other";
            control.color = {29, 53, 87};
            control.open_now = true;
            return gui::div().size_full().p(gui::px(8)).child(std::move(control)).into_element();
        },
        {280, 560});
    h.app.set_global(RecentColorsHook{&sample_recent, &ignore_recent});
    gui_kit::set_theme_mode(h.app, mode);
    h.redraw();
    ui::testing::expect_matches_reference(h.window(), name);
}

TEST(PickerScreenshot, LightThemeMatchesItsReference) {
    compare_open_picker(gui_kit::ThemeMode::Light, "color_picker_light.png");
}

TEST(PickerScreenshot, DarkThemeMatchesItsReference) {
    compare_open_picker(gui_kit::ThemeMode::Dark, "color_picker_dark.png");
}

}  // namespace
}  // namespace ui::color
