#include "docimport/import_colour.hpp"

#include <algorithm>
#include <cmath>

namespace docimport {
namespace {

std::optional<int> hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

}  // namespace

std::optional<ImportColour> hex_colour(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    std::uint8_t channels[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto high = hex_digit(text[2 * i]);
        const auto low = hex_digit(text[2 * i + 1]);
        if (!high || !low) return std::nullopt;
        channels[i] = static_cast<std::uint8_t>(*high * 16 + *low);
    }
    return ImportColour{channels[0], channels[1], channels[2]};
}

ImportColour shade_colour(std::optional<ImportColour> pattern, std::optional<ImportColour> fill,
                          float percent) {
    const ImportColour ink = pattern.value_or(ImportColour{0, 0, 0});
    const ImportColour paper = fill.value_or(ImportColour{255, 255, 255});
    const float share = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    const auto mix = [share](std::uint8_t over, std::uint8_t under) {
        return static_cast<std::uint8_t>(std::lround(over * share + under * (1.0f - share)));
    };
    return ImportColour{mix(ink.r, paper.r), mix(ink.g, paper.g), mix(ink.b, paper.b)};
}

}  // namespace docimport
