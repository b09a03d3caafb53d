#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <span>

#include "gui/app.hpp"
#include "gui/color.hpp"
#include "ui/theme_overrides.hpp"

namespace ui {

// Every colour the widgets use, for one appearance. The first seven derive from the theme's
// accent so that text on and in the accent stays readable; the rest are fixed neutrals.
struct UiPalette {
    gui::Rgba accent;            // 0
    gui::Rgba accent_hover;      // 1
    gui::Rgba accent_pressed;    // 2
    gui::Rgba on_accent;         // 3: text and icons on an accent fill
    gui::Rgba accent_text;       // 4: accent-coloured text and active icons on the surfaces
    gui::Rgba selection;         // 5: accent tint behind selections and highlights
    gui::Rgba focus_ring;        // 6: the outer ring of keyboard focus
    gui::Rgba blue;              // 7
    gui::Rgba backdrop;          // 8: neutral 1, darker than the panels (tab strip)
    gui::Rgba panel;             // 9: surface 1 (tool rail, panel tabs, start screen)
    gui::Rgba surface;           // 10: surface 2 (panels, toasts, menus); also the focus gap
    gui::Rgba card;              // 11: surface 3, raised (tooltips, popovers, cards)
    gui::Rgba neutral_2;         // 12
    gui::Rgba subtle;            // 13: key caps, tracks, buttons, segmented controls
    gui::Rgba hover;             // 14
    gui::Rgba pressed;           // 15
    gui::Rgba border;            // 16
    gui::Rgba strong_border;     // 17
    gui::Rgba text;              // 18
    gui::Rgba secondary_text;    // 19
    gui::Rgba muted;             // 20
    gui::Rgba faint;             // 21
    gui::Rgba green;             // 22
    gui::Rgba amber;             // 23
    gui::Rgba danger;            // 24
    gui::Rgba info;              // 25
    gui::Rgba green_tint;        // 26
    gui::Rgba amber_tint;        // 27
    gui::Rgba info_tint;         // 28
    gui::Rgba scrim;             // 29: translucent black that dims a window
    gui::Rgba toast_background;  // 30
    gui::Rgba toast_text;        // 31
    gui::Rgba toast_fill;        // 32: the toast's action button
    gui::Rgba toast_hover;       // 33: the toast's buttons under the pointer
    gui::Rgba toast_alert;       // 34: border and icon of a sticky toast
    gui::Rgba on_fill;           // 35: white text and icons on coloured fills
    gui::Rgba selected_segment;  // 36
    gui::Rgba slider_thumb;      // 37
    gui::Rgba slider_ring;       // 38
    gui::Rgba slider_shadow;     // 39
    gui::Rgba start_screen;      // 40
    gui::Rgba neutral_3;         // 41
    gui::Rgba black_overlay;     // 42
    bool dark = false;

    static constexpr std::size_t color_count = 43;
    // The colours in record order.
    std::array<gui::Rgba, color_count> colors() const;
};

// A record built once, on first use; a second thread asking meanwhile waits for the first.
class PaletteOnce {
  public:
    template <typename Build>
    const UiPalette& get(Build&& build) {
        std::call_once(once_, [&] { palette_ = build(); });
        return palette_;
    }

  private:
    std::once_flag once_;
    UiPalette palette_;
};

// A palette from the accent pairs of one appearance ("primary.background", its hover and active
// values); a missing or malformed accent falls back to the built-in one.
UiPalette build_palette(bool dark, std::span<const OverridePair> accent_pairs);

// The two records of the built-in accent lists, each built once on first use by whichever thread
// asks first.
const UiPalette& light_palette();
const UiPalette& dark_palette();

// The record of the kit theme's current mode.
const UiPalette& ui_palette(gui::App& app);

}  // namespace ui
