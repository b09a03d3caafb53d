#include "ui/appearance.hpp"

#include "base/fatal.hpp"
#include "gui_kit/theme.hpp"
#include "ui/color_math.hpp"
#include "ui/theme_overrides.hpp"

namespace ui {
namespace {

bool choice_is_dark(std::uint8_t choice, bool system_dark) {
    if (choice == 0) return system_dark;
    return choice != 1;
}

std::uint8_t stored_choice(gui::App& app) {
    return app.has_global<AppearanceChoice>() ? app.global<AppearanceChoice>().value : 0;
}

bool desktop_dark(gui::App& app) {
    return app.has_global<DesktopAppearance>() && app.global<DesktopAppearance>().dark;
}

gui_kit::ThemeColors overridden(gui::App& app, gui_kit::ThemeMode mode, std::span<const OverridePair> base,
                                std::span<const OverridePair> accent) {
    const auto list = theme_overrides(base, accent);
    auto colors = gui_kit::apply_overrides(gui_kit::theme_registry(app).default_theme(mode).colors, list);
    if (!colors) base::fatal("the built-in theme overrides are hexadecimal colours");
    return std::move(*colors);
}

}  // namespace

void apply_theme_mode(bool dark, gui::App& app) {
    gui_kit::set_theme_mode(app, dark ? gui_kit::ThemeMode::Dark : gui_kit::ThemeMode::Light);
}

void apply_appearance(std::uint8_t choice, gui::App& app) {
    app.set_global(AppearanceChoice{choice});
    apply_theme_mode(choice_is_dark(choice, desktop_dark(app)), app);
}

void follow_system_appearance(bool system_dark, gui::App& app) {
    const bool dark = choice_is_dark(stored_choice(app), system_dark);
    if (gui_kit::theme(app).is_dark() != dark) apply_theme_mode(dark, app);
}

void install_theme(gui::App& app) {
    auto light = overridden(app, gui_kit::ThemeMode::Light, light_base_overrides(), light_accent_overrides());
    auto dark = overridden(app, gui_kit::ThemeMode::Dark, dark_base_overrides(), dark_accent_overrides());
    gui_kit::set_theme_colors(app, std::move(light), std::move(dark));
}

gui::Rgba canvas_surround_color(bool dark) {
    if (dark) return to_rgba({2.0f / 3.0f, 0.0434783f, 0.0901961f, 1});
    return to_rgba({2.0f / 3.0f, 0.0566038f, 0.896078f, 1});
}

}  // namespace ui
