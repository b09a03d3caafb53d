#include "docimport/css_colour.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "docimport/import_colour.hpp"
#include "docimport/unicode_space.hpp"

namespace docimport {
namespace {

struct NamedColour {
    std::string_view name;
    ImportColour colour;
};

constexpr std::array<NamedColour, 18> kNames = {{
    {"black", {0, 0, 0}},
    {"silver", {192, 192, 192}},
    {"gray", {128, 128, 128}},
    {"grey", {128, 128, 128}},
    {"white", {255, 255, 255}},
    {"maroon", {128, 0, 0}},
    {"red", {255, 0, 0}},
    {"purple", {128, 0, 128}},
    {"fuchsia", {255, 0, 255}},
    {"green", {0, 128, 0}},
    {"lime", {0, 255, 0}},
    {"olive", {128, 128, 0}},
    {"yellow", {255, 255, 0}},
    {"navy", {0, 0, 128}},
    {"blue", {0, 0, 255}},
    {"teal", {0, 128, 128}},
    {"aqua", {0, 255, 255}},
    {"orange", {255, 165, 0}},
}};

std::optional<float> number(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A channel as a number of 0 to 255 or a percentage; `scale` is what 100 % is.
std::optional<float> channel(std::string_view text, float scale) {
    text = trim_white_space(text);
    if (text.ends_with('%')) {
        const auto percent = number(text.substr(0, text.size() - 1));
        if (!percent) return std::nullopt;
        return std::clamp(*percent / 100.0f, 0.0f, 1.0f) * scale;
    }
    const auto value = number(text);
    if (!value) return std::nullopt;
    return std::clamp(*value, 0.0f, scale);
}

std::uint8_t byte(float value) {
    return static_cast<std::uint8_t>(std::lround(value));
}

std::optional<ImportColour> functional(std::string_view text) {
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos || !text.ends_with(')')) return std::nullopt;
    const std::string_view name = trim_white_space(text.substr(0, open));
    if (name != "rgb" && name != "rgba") return std::nullopt;
    std::string_view inside = text.substr(open + 1, text.size() - open - 2);
    // "rgb(1, 2, 3, 0.5)" and "rgb(1 2 3 / 50%)" alike.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= inside.size(); ++i) {
        if (i < inside.size() && inside[i] != ',' && inside[i] != ' ' && inside[i] != '/') continue;
        if (i > start) parts.push_back(inside.substr(start, i - start));
        start = i + 1;
    }
    if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
    const auto r = channel(parts[0], 255.0f);
    const auto g = channel(parts[1], 255.0f);
    const auto b = channel(parts[2], 255.0f);
    if (!r || !g || !b) return std::nullopt;
    if (parts.size() == 4) {
        const auto alpha = channel(parts[3], 1.0f);
        if (!alpha || *alpha == 0.0f) return std::nullopt;
    }
    return ImportColour{byte(*r), byte(*g), byte(*b)};
}

std::optional<ImportColour> hex(std::string_view digits) {
    if (digits.size() == 3 || digits.size() == 4) {
        if (digits.size() == 4 && digits[3] == '0') return std::nullopt;
        const std::string doubled{digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
        return hex_colour(doubled);
    }
    if (digits.size() == 8) {
        if (digits.substr(6) == "00") return std::nullopt;
        return hex_colour(digits.substr(0, 6));
    }
    return hex_colour(digits);
}

}  // namespace

std::optional<ImportColour> css_colour(std::string_view text) {
    text = trim_white_space(text);
    if (text.ends_with("!important")) text = trim_white_space(text.substr(0, text.size() - 10));
    if (text.starts_with('#')) return hex(text.substr(1));
    if (text.find('(') != std::string_view::npos) return functional(text);
    for (const NamedColour& named : kNames) {
        if (named.name == text) return named.colour;
    }
    return std::nullopt;
}

std::optional<ImportColour> css_background_colour(std::string_view text) {
    // Words apart by spaces, a function's inside kept whole.
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size()) {
            if (text[i] == '(') ++depth;
            if (text[i] == ')') --depth;
            if (text[i] != ' ' || depth > 0) continue;
        }
        if (i > start) {
            if (const auto colour = css_colour(text.substr(start, i - start))) return colour;
        }
        start = i + 1;
    }
    return std::nullopt;
}

}  // namespace docimport
