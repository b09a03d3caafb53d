#pragma once

#include <span>
#include <string>
#include <utility>

#include "gui_kit/theme.hpp"

namespace ui {

using OverridePair = std::pair<std::string, std::string>;

// Our colours laid over the kit's built-in themes: neutral surfaces per mode, then the red accent.
std::span<const OverridePair> light_base_overrides();
std::span<const OverridePair> dark_base_overrides();
// Six pairs each, the same keys in the same order; also the input of the two palettes.
std::span<const OverridePair> light_accent_overrides();
std::span<const OverridePair> dark_accent_overrides();

// The base pairs, then the accent pairs, then ("caret", the accent) when the accent list has one.
gui_kit::ColorOverrides theme_overrides(std::span<const OverridePair> base,
                                        std::span<const OverridePair> accent);

}  // namespace ui
