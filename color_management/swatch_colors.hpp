#pragma once

#include <array>
#include <expected>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "color_management/color_convert.hpp"
#include "layout/model/color.hpp"

namespace color_management {

// A process colour tinted towards paper (t clamped to 0..1); a spot's own tint multiplied by t.
layout::model::Color tint_color(const layout::model::Color& color, float t);

// Cyan, magenta, yellow and black of any colour for print output; CMYK colours pass unchanged.
std::expected<std::array<float, 4>, ColorError> convert_swatch_color(const ColorConverter& converter,
                                                                     const layout::model::Color& color);

// Only names of exactly five bytes match; "Black" and "Paper" are the ones asked for.
const layout::model::Swatch* find_swatch_named(const layout::model::SwatchBook& book, std::string_view name);

// Kept: swatches marked to keep, and those whose id is in a non-empty set of ids in use.
bool swatch_in_use(const std::unordered_set<std::uint64_t>& in_use, std::uint64_t id, bool keep);

void retain_swatches(std::vector<layout::model::Swatch>& swatches,
                     const std::unordered_set<std::uint64_t>& in_use);

}  // namespace color_management
