#pragma once

#include <expected>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/app.hpp"
#include "gui/color.hpp"

namespace gui_kit {

// Colours keyed by dotted names ("primary.background").
using ThemeColors = std::map<std::string, gui::Rgba, std::less<>>;

// (key, "#rrggbb" or "#rrggbbaa") pairs laid over a theme's colours.
using ColorOverrides = std::vector<std::pair<std::string, std::string>>;

enum class ThemeMode : unsigned char { Light, Dark };

struct ThemeConfig {
    std::string name;
    ThemeMode mode = ThemeMode::Light;
    ThemeColors colors;
};

struct ThemeError {
    std::string key;
    std::string value;
    std::string to_string() const;
};

// "#rrggbb" or "#rrggbbaa".
std::expected<gui::Rgba, ThemeError> parse_hex_color(std::string_view text);

// Replaces the listed keys only; every other colour stays.
std::expected<ThemeColors, ThemeError> apply_overrides(
    ThemeColors colors, std::span<const std::pair<std::string, std::string>> overrides);

inline constexpr std::string_view default_light_theme_name = "Default Light";
inline constexpr std::string_view default_dark_theme_name = "Default Dark";

// The themes the kit knows by name; it starts with the built-in light and dark ones.
class ThemeRegistry {
  public:
    static ThemeRegistry with_builtin_themes();
    void add(ThemeConfig config) { themes_[config.name] = std::move(config); }
    void remove(std::string_view name);
    const ThemeConfig* find(std::string_view name) const;
    // The built-in theme of a mode; its absence breaks a rule of the kit.
    const ThemeConfig& default_theme(ThemeMode mode) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, ThemeConfig, std::less<>> themes_;
};

// The kit's theme, an App global: the mode and the colour set of each mode.
struct Theme {
    ThemeMode mode = ThemeMode::Light;
    ThemeColors light;
    ThemeColors dark;

    bool is_dark() const { return mode == ThemeMode::Dark; }
    const ThemeColors& colors() const { return is_dark() ? dark : light; }
    gui::Rgba color(std::string_view key) const;
};

// The registry global, made with the built-in themes on first use.
ThemeRegistry& theme_registry(gui::App& app);
// The theme global, made from the registry's default themes on first use.
const Theme& theme(gui::App& app);
inline gui::Rgba theme_color(gui::App& app, std::string_view key) {
    return theme(app).color(key);
}

// Installs the colour sets of both modes, keeping the mode, and redraws every window.
void set_theme_colors(gui::App& app, ThemeColors light, ThemeColors dark);
// Switches the mode and redraws every window; observers of Theme run even when it did not change.
void set_theme_mode(gui::App& app, ThemeMode mode);

}  // namespace gui_kit
