#pragma once

#include "gui/div.hpp"

namespace ui {

// Font size and line height in logical pixels, weight on the 100..900 scale.
struct TextPreset {
    float size = 13;
    float line_height = 18;
    float weight = 400;
    bool monospaced = false;
};

// The presets the widgets and views share; a caller may build another on the spot.
inline constexpr TextPreset text_12_16_400{12, 16, 400};
inline constexpr TextPreset text_12_16_600{12, 16, 600};
inline constexpr TextPreset text_13_18_400{13, 18, 400};
inline constexpr TextPreset text_13_18_500{13, 18, 500};
inline constexpr TextPreset text_13_18_600{13, 18, 600};
inline constexpr TextPreset text_14_19_600{14, 19, 600};
inline constexpr TextPreset text_14_20_400{14, 20, 400};
inline constexpr TextPreset text_15_20_600{15, 20, 600};
inline constexpr TextPreset text_18_24_600{18, 24, 600};
inline constexpr TextPreset text_22_28_650{22, 28, 650};
inline constexpr TextPreset text_30_36_700{30, 36, 700};

// The monospaced family, set only by presets that ask for it.
inline constexpr const char* monospaced_family = "DejaVu Sans Mono";

// Sets the element's text size, line height and weight (and the monospaced family when the preset
// asks); colour and everything else stay inherited.
inline gui::Div apply_text_preset(gui::Div element, const TextPreset& preset) {
    auto styled = std::move(element)
                      .text_size(gui::px(preset.size))
                      .line_height(gui::px(preset.line_height))
                      .font_weight(preset.weight);
    if (preset.monospaced) return std::move(styled).font_family({monospaced_family});
    return styled;
}

}  // namespace ui
