#include "gui_kit/theme.hpp"

#include <fmt/format.h>

#include "base/fatal.hpp"
#include "gui/scroll_thumb.hpp"

namespace gui_kit {

std::string ThemeError::to_string() const {
    return fmt::format("the colour \"{}\" of \"{}\" is not a hexadecimal colour", value, key);
}

std::expected<gui::Rgba, ThemeError> parse_hex_color(std::string_view text) {
    const auto fail = [&] { return std::unexpected(ThemeError{"", std::string(text)}); };
    if (text.size() != 7 && text.size() != 9) return fail();
    if (text[0] != '#') return fail();
    std::uint32_t value = 0;
    for (char c : text.substr(1)) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return fail();
        }
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return text.size() == 7 ? gui::rgb(value) : gui::rgba(value);
}

std::expected<ThemeColors, ThemeError> apply_overrides(
    ThemeColors colors, std::span<const std::pair<std::string, std::string>> overrides) {
    for (const auto& [key, value] : overrides) {
        auto parsed = parse_hex_color(value);
        if (!parsed) return std::unexpected(ThemeError{key, value});
        colors[key] = *parsed;
    }
    return colors;
}

namespace {

ThemeColors colors_of(std::initializer_list<std::pair<const char*, std::uint32_t>> table) {
    ThemeColors colors;
    for (const auto& [key, hex] : table) colors[key] = gui::rgba(hex);
    return colors;
}

// The kit's own neutral palettes; the application lays its accents over them.
ThemeColors builtin_light() {
    return colors_of({
        {"background", 0xffffffff},
        {"foreground", 0x09090bff},
        {"border", 0xe4e4e7ff},
        {"input.border", 0xd4d4d8ff},
        {"muted.background", 0xf4f4f5ff},
        {"muted.foreground", 0x71717aff},
        {"overlay", 0x00000040},
        {"popover.background", 0xffffffff},
        {"popover.foreground", 0x09090bff},
        {"accent.background", 0xf4f4f5ff},
        {"accent.foreground", 0x18181bff},
        {"secondary.background", 0xf4f4f5ff},
        {"secondary.foreground", 0x18181bff},
        {"secondary.hover.background", 0xe4e4e7ff},
        {"primary.background", 0x18181bff},
        {"primary.foreground", 0xfafafaff},
        {"primary.hover.background", 0x27272aff},
        {"primary.active.background", 0x3f3f46ff},
        {"ring", 0x18181b80},
        {"selection.background", 0x3b82f640},
        {"caret", 0x09090bff},
        {"title_bar.background", 0xffffffff},
        {"title_bar.border", 0xe4e4e7ff},
        {"sidebar.background", 0xfafafaff},
        {"sidebar.foreground", 0x09090bff},
        {"sidebar.border", 0xe4e4e7ff},
        {"sidebar.accent.background", 0xf4f4f5ff},
        {"danger.background", 0xdc2626ff},
        {"danger.foreground", 0xffffffff},
        {"danger.hover.background", 0xef4444ff},
        {"danger.active.background", 0xb91c1cff},
        {"button.danger.background", 0xdc2626ff},
        {"button.danger.foreground", 0xffffffff},
        {"button.danger.hover.background", 0xef4444ff},
        {"button.danger.active.background", 0xb91c1cff},
        {"success.background", 0x16a34aff},
        {"success.foreground", 0xffffffff},
        {"switch.background", 0xd4d4d8ff},
        {"scrollbar.thumb.background", 0x0000004d},
        {"tooltip.background", 0x18181bff},
        {"tooltip.foreground", 0xfafafaff},
    });
}

ThemeColors builtin_dark() {
    return colors_of({
        {"background", 0x09090bff},
        {"foreground", 0xfafafaff},
        {"border", 0x27272aff},
        {"input.border", 0x3f3f46ff},
        {"muted.background", 0x27272aff},
        {"muted.foreground", 0xa1a1aaff},
        {"overlay", 0x00000066},
        {"popover.background", 0x18181bff},
        {"popover.foreground", 0xfafafaff},
        {"accent.background", 0x27272aff},
        {"accent.foreground", 0xfafafaff},
        {"secondary.background", 0x27272aff},
        {"secondary.foreground", 0xfafafaff},
        {"secondary.hover.background", 0x3f3f46ff},
        {"primary.background", 0xfafafaff},
        {"primary.foreground", 0x18181bff},
        {"primary.hover.background", 0xe4e4e7ff},
        {"primary.active.background", 0xd4d4d8ff},
        {"ring", 0xd4d4d880},
        {"selection.background", 0x3b82f666},
        {"caret", 0xfafafaff},
        {"title_bar.background", 0x18181bff},
        {"title_bar.border", 0x27272aff},
        {"sidebar.background", 0x18181bff},
        {"sidebar.foreground", 0xfafafaff},
        {"sidebar.border", 0x27272aff},
        {"sidebar.accent.background", 0x27272aff},
        {"danger.background", 0x7f1d1dff},
        {"danger.foreground", 0xfef2f2ff},
        {"danger.hover.background", 0x991b1bff},
        {"danger.active.background", 0x7f1d1dff},
        {"button.danger.background", 0x7f1d1dff},
        {"button.danger.foreground", 0xfef2f2ff},
        {"button.danger.hover.background", 0x991b1bff},
        {"button.danger.active.background", 0x7f1d1dff},
        {"success.background", 0x15803dff},
        {"success.foreground", 0xffffffff},
        {"switch.background", 0x3f3f46ff},
        {"scrollbar.thumb.background", 0xffffff4d},
        {"tooltip.background", 0xfafafaff},
        {"tooltip.foreground", 0x18181bff},
    });
}

}  // namespace

ThemeRegistry ThemeRegistry::with_builtin_themes() {
    ThemeRegistry registry;
    registry.add({std::string(default_light_theme_name), ThemeMode::Light, builtin_light()});
    registry.add({std::string(default_dark_theme_name), ThemeMode::Dark, builtin_dark()});
    return registry;
}

void ThemeRegistry::remove(std::string_view name) {
    if (auto it = themes_.find(name); it != themes_.end()) themes_.erase(it);
}

const ThemeConfig* ThemeRegistry::find(std::string_view name) const {
    auto it = themes_.find(name);
    return it == themes_.end() ? nullptr : &it->second;
}

const ThemeConfig& ThemeRegistry::default_theme(ThemeMode mode) const {
    const ThemeConfig* config =
        find(mode == ThemeMode::Dark ? default_dark_theme_name : default_light_theme_name);
    if (!config) base::fatal("no entry found for key");
    return *config;
}

std::vector<std::string> ThemeRegistry::names() const {
    std::vector<std::string> names;
    for (const auto& [name, config] : themes_) names.push_back(name);
    return names;
}

gui::Rgba Theme::color(std::string_view key) const {
    const auto& set = colors();
    auto it = set.find(key);
    if (it == set.end()) base::fatal(fmt::format("the theme has no colour \"{}\"", key));
    return it->second;
}

ThemeRegistry& theme_registry(gui::App& app) {
    if (!app.has_global<ThemeRegistry>()) app.set_global(ThemeRegistry::with_builtin_themes());
    return app.global<ThemeRegistry>();
}

namespace {
// Boxes that scroll on their own draw their bar in gui, in the theme's colour.
void publish_scroll_bar_look(gui::App& app) {
    app.set_global(gui::ScrollBarLook{app.global<Theme>().color("scrollbar.thumb.background")});
}

void ensure_theme(gui::App& app) {
    if (app.has_global<Theme>()) return;
    const ThemeRegistry& registry = theme_registry(app);
    app.set_global(Theme{ThemeMode::Light, registry.default_theme(ThemeMode::Light).colors,
                         registry.default_theme(ThemeMode::Dark).colors});
    publish_scroll_bar_look(app);
}
}  // namespace

const Theme& theme(gui::App& app) {
    ensure_theme(app);
    return app.global<Theme>();
}

void set_theme_colors(gui::App& app, ThemeColors light, ThemeColors dark) {
    ensure_theme(app);
    app.update_global<Theme>([&](Theme& theme, gui::App&) {
        theme.light = std::move(light);
        theme.dark = std::move(dark);
    });
    publish_scroll_bar_look(app);
    app.refresh_windows();
}

void set_theme_mode(gui::App& app, ThemeMode mode) {
    ensure_theme(app);
    app.update_global<Theme>([&](Theme& theme, gui::App&) { theme.mode = mode; });
    publish_scroll_bar_look(app);
    app.refresh_windows();
}

}  // namespace gui_kit
