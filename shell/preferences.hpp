#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "texts/language.hpp"

namespace shell {

enum class AppearanceSetting : std::uint8_t { System, Light, Dark };
enum class LaunchChoice : std::uint8_t { StartScreen, LastDocument };
// The units of new documents, in the document settings' order.
enum class Units : std::uint8_t { Millimetres, Centimetres, Inches, Points, Picas };

// Red, green, blue.
using Rgb = std::array<std::uint8_t, 3>;
// The colour picker's six recent colours, each slot empty or a colour.
using RecentColors = std::array<std::optional<Rgb>, 6>;

// Every preference of the application, in the order of "preferences.json".
struct Preferences {
    AppearanceSetting appearance = AppearanceSetting::System;
    std::optional<texts::Language> language;  // none follows the system's languages
    LaunchChoice on_launch = LaunchChoice::StartScreen;
    std::uint64_t recent_limit = 10;
    bool check_updates = true;
    RecentColors recent_colors{};
    bool advanced = false;
    bool welcomed = false;
    bool reduce_motion = false;
    bool show_guides = true;
    bool rulers = false;
    bool guides = true;
    bool frame_edges = true;
    bool baseline_grid = false;
    bool hidden_chars = false;
    bool snap = true;
    bool threads = true;
    Units units = Units::Millimetres;
    double nudge = 1.0;
    double min_ppi = 250.0;
    bool hints = true;
    bool backup_on_save = false;
    bool spelling = true;
    std::uint8_t panel_tab = 0;
    std::uint16_t polygon_sides = 6;
    bool star = false;

    friend bool operator==(const Preferences&, const Preferences&) = default;
};

// The shell's part of the preferences.
struct ShellSettings {
    RecentColors recent_colors{};
    std::uint64_t recent_limit = 10;
    LaunchChoice on_launch = LaunchChoice::StartScreen;
    bool check_updates = true;
    bool advanced = false;
    bool welcomed = false;
    bool reduce_motion = false;
    bool show_guides = true;
    AppearanceSetting appearance = AppearanceSetting::System;
    std::optional<texts::Language> language;

    friend bool operator==(const ShellSettings&, const ShellSettings&) = default;
};

ShellSettings shell_settings_of(const Preferences& preferences);
// The preferences with their shell fields replaced.
Preferences with_shell_settings(Preferences preferences, const ShellSettings& shell);

}  // namespace shell
