#include "docimport/html_styles.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

#include "docimport/css_colour.hpp"
#include "docimport/import_colour.hpp"
#include "docimport/length_units.hpp"
#include "docimport/unicode_space.hpp"

namespace docimport {
namespace {

std::string ascii_lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// Digits with an optional leading "+", nothing else, fitting 32 bits.
std::optional<std::uint32_t> parse_u32(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void strip_px(std::string_view& text) {
    while (text.ends_with("px")) text.remove_suffix(2);
}

// A decimal number, with an optional sign, fraction and exponent; the words for infinity and
// not-a-number count too.
std::optional<float> parse_float(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-') || text.starts_with('+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    const std::string lowered = ascii_lowercase(text);
    if (lowered.find('(') != std::string::npos) return std::nullopt;
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range && end == text.data() + text.size()) {
        // Too small a number is zero, too large one infinite.
        const bool negative = text.starts_with('-');
        const std::size_t exponent = lowered.find('e');
        if (exponent != std::string::npos && exponent + 1 < lowered.size() && lowered[exponent + 1] == '-') {
            return negative ? -0.0f : 0.0f;
        }
        return negative ? -INFINITY : INFINITY;
    }
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

ImportAlign align_of(std::string_view value) {
    if (value == "end" || value == "right") return ImportAlign::Right;
    if (value == "center" || value == "middle") return ImportAlign::Center;
    if (value == "justify") return ImportAlign::Justify;
    return ImportAlign::Start;
}

// An attribute's colour as old pages write them: in CSS, or as bare hexadecimal digits.
std::optional<ImportColour> legacy_colour(std::optional<std::string_view> value) {
    if (!value) return std::nullopt;
    const std::string text = ascii_lowercase(trim_white_space(*value));
    if (const auto colour = css_colour(text)) return colour;
    return hex_colour(text);
}

}  // namespace

std::optional<std::string_view> attribute_value(HtmlAttributes attributes, std::string_view name) {
    for (const HtmlAttribute& attribute : attributes) {
        if (attribute.name == name) return attribute.value;
    }
    return std::nullopt;
}

std::optional<std::string> style_property(HtmlAttributes attributes, std::string_view property) {
    const auto style = attribute_value(attributes, "style");
    if (!style) return std::nullopt;
    const std::string wanted = ascii_lowercase(property);
    std::size_t start = 0;
    while (start <= style->size()) {
        const std::size_t semicolon = style->find(';', start);
        const std::size_t end = semicolon == std::string_view::npos ? style->size() : semicolon;
        const std::string_view piece = style->substr(start, end - start);
        start = end + 1;
        const std::size_t colon = piece.find(':');
        if (colon != std::string_view::npos &&
            ascii_lowercase(trim_white_space(piece.substr(0, colon))) == wanted) {
            return ascii_lowercase(trim_white_space(piece.substr(colon + 1)));
        }
        if (semicolon == std::string_view::npos) break;
    }
    return std::nullopt;
}

std::optional<RunFlags> element_char_flags(std::string_view tag, HtmlAttributes attributes) {
    RunFlags flags;
    flags.bold = tag == "b" || tag == "strong" || tag == "th";
    flags.italic = tag == "i" || tag == "em" || tag == "var" || tag == "dfn" || tag == "cite";
    flags.underline = tag == "u" || tag == "ins";
    flags.strike = tag == "s" || tag == "del" || tag == "strike";
    flags.code = tag == "tt" || tag == "kbd" || tag == "code" || tag == "samp";
    if (tag == "sup") flags.position = ImportPosition::Superscript;
    if (tag == "sub") flags.position = ImportPosition::Subscript;
    if (tag == "font") flags.colour = legacy_colour(attribute_value(attributes, "color"));

    if (attribute_value(attributes, "style")) {
        if (const auto weight = style_property(attributes, "font-weight")) {
            const auto number = parse_u32(*weight);
            if (contains(*weight, "bold") || (number && *number >= 600)) flags.bold = true;
        }
        if (const auto style = style_property(attributes, "font-style")) {
            if (contains(*style, "italic") || contains(*style, "oblique")) flags.italic = true;
        }
        auto decoration = style_property(attributes, "text-decoration");
        if (!decoration) decoration = style_property(attributes, "text-decoration-line");
        if (decoration) {
            if (contains(*decoration, "underline")) flags.underline = true;
            if (contains(*decoration, "line-through")) flags.strike = true;
        }
        if (const auto align = style_property(attributes, "vertical-align")) {
            if (contains(*align, "super")) flags.position = ImportPosition::Superscript;
            if (contains(*align, "sub")) flags.position = ImportPosition::Subscript;
        }
        auto variant = style_property(attributes, "font-variant-caps");
        if (!variant) variant = style_property(attributes, "font-variant");
        if (variant && contains(*variant, "small-caps")) flags.caps = ImportCaps::SmallCaps;
        if (const auto transform = style_property(attributes, "text-transform")) {
            if (contains(*transform, "uppercase")) flags.caps = ImportCaps::AllCaps;
        }
        if (const auto colour = style_property(attributes, "color")) {
            if (const auto value = css_colour(*colour)) flags.colour = value;
        }
        if (const auto family = style_property(attributes, "font-family")) {
            if (contains(*family, "mono") || contains(*family, "courier") || contains(*family, "consolas")) {
                flags.code = true;
            }
        }
    }
    if (!flags.any()) return std::nullopt;
    return flags;
}

std::optional<ImportColour> element_background(HtmlAttributes attributes) {
    if (const auto colour = style_property(attributes, "background-color")) {
        if (const auto value = css_colour(*colour)) return value;
    }
    if (const auto background = style_property(attributes, "background")) {
        if (const auto value = css_background_colour(*background)) return value;
    }
    return legacy_colour(attribute_value(attributes, "bgcolor"));
}

std::optional<ImportAlign> style_align(HtmlAttributes attributes) {
    if (const auto text_align = style_property(attributes, "text-align")) return align_of(*text_align);
    return std::nullopt;
}

std::optional<ImportAlign> element_align(HtmlAttributes attributes) {
    if (const auto text_align = style_align(attributes)) return text_align;
    if (const auto align = attribute_value(attributes, "align")) return align_of(ascii_lowercase(*align));
    return std::nullopt;
}

std::optional<float> picture_length(HtmlAttributes attributes, std::string_view name) {
    if (const auto attribute = attribute_value(attributes, name)) {
        std::string_view text = trim_white_space(*attribute);
        strip_px(text);
        if (const auto number = parse_float(text)) {
            if (std::isfinite(*number)) return number;
            return std::nullopt;
        }
    }
    const auto style = style_property(attributes, name);
    if (!style) return std::nullopt;
    std::string_view text = *style;
    strip_px(text);
    const auto number = parse_float(trim_white_space(text));
    if (number && std::isfinite(*number)) return number;
    return std::nullopt;
}

std::optional<HtmlWidth> html_width(HtmlAttributes attributes) {
    std::optional<std::string> text = style_property(attributes, "width");
    if (!text) {
        const auto attribute = attribute_value(attributes, "width");
        if (!attribute) return std::nullopt;
        text = ascii_lowercase(trim_white_space(*attribute));
    }
    std::string_view number = *text;
    float scale = 0.75f;  // a bare number is in pixels
    const bool percent = number.ends_with('%');
    if (percent) {
        number.remove_suffix(1);
        scale = 1.0f;
    }
    for (const auto& [unit, points] : kLengthUnits) {
        if (percent || !number.ends_with(unit)) continue;
        number.remove_suffix(unit.size());
        scale = points;
        break;
    }
    const auto value = parse_float(trim_white_space(number));
    if (!value || !std::isfinite(*value) || !(*value > 0.0f)) return std::nullopt;
    return HtmlWidth{*value * scale, percent};
}

std::optional<std::string> list_style_numbering(HtmlAttributes attributes) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kTypes = {{
        {"decimal", "1"},
        {"lower-alpha", "a"},
        {"lower-latin", "a"},
        {"upper-alpha", "A"},
        {"upper-latin", "A"},
        {"lower-roman", "i"},
        {"upper-roman", "I"},
    }};
    for (const std::string_view property : {"list-style-type", "list-style"}) {
        const std::optional<std::string> value = style_property(attributes, property);
        if (!value) continue;
        for (std::size_t start = 0; start < value->size();) {
            std::size_t end = value->find(' ', start);
            if (end == std::string::npos) end = value->size();
            const std::string_view word = std::string_view(*value).substr(start, end - start);
            for (const auto& [name, type] : kTypes) {
                if (word == name) return std::string(type);
            }
            start = end + 1;
        }
    }
    return std::nullopt;
}

}  // namespace docimport
