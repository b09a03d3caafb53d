#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The JSON names of the model's enumerations, in declaration order, so that a value's index is its
// position here. The writers and the readers of the content share them.
namespace doc_format::names {

inline constexpr std::array<std::string_view, 4> vertical_align = {"Top", "Center", "Bottom", "Justify"};
inline constexpr std::array<std::string_view, 5> image_fit = {"Manual", "FillProportionally",
                                                              "FitProportionally", "Center", "Stretch"};
inline constexpr std::array<std::string_view, 4> dash_style = {"Solid", "Dashed", "Dotted", "Striped"};
inline constexpr std::array<std::string_view, 5> arrowhead = {"None", "Triangle", "Open", "Circle", "Bar"};
inline constexpr std::array<std::string_view, 16> blend_mode = {
    "Normal",    "Multiply",  "Screen",     "Overlay",   "Darken", "Lighten",    "ColorDodge", "ColorBurn",
    "SoftLight", "HardLight", "Difference", "Exclusion", "Hue",    "Saturation", "Color",      "Luminosity",
};
inline constexpr std::array<std::string_view, 4> wrap_mode = {"None", "BoundingBox", "Contour", "Jump"};
inline constexpr std::array<std::string_view, 5> number_style = {"Arabic", "RomanUpper", "RomanLower",
                                                                 "LettersUpper", "LettersLower"};
inline constexpr std::array<std::string_view, 2> gradient_kind = {"Linear", "Radial"};
inline constexpr std::array<std::string_view, 4> align_kind = {"Left", "Center", "Right", "Justify"};
inline constexpr std::array<std::string_view, 2> leading_kind = {"Auto", "Fixed"};
inline constexpr std::array<std::string_view, 4> tab_align_kind = {"Left", "Center", "Right", "Decimal"};
inline constexpr std::array<std::string_view, 2> composer = {"Paragraph", "SingleLine"};
inline constexpr std::array<std::string_view, 3> direction = {"Auto", "LeftToRight", "RightToLeft"};
inline constexpr std::array<std::string_view, 3> kerning = {"Metrics", "Optical", "None"};
inline constexpr std::array<std::string_view, 3> position = {"Normal", "Superscript", "Subscript"};
inline constexpr std::array<std::string_view, 4> caps = {"Normal", "AllCaps", "SmallCaps", "AllSmallCaps"};
inline constexpr std::array<std::string_view, 5> nested_until = {"Words", "Characters", "Sentence", "Colon",
                                                                 "Tab"};
inline constexpr std::array<std::string_view, 4> para_start = {"Anywhere", "NextColumn", "NextFrame",
                                                               "NextPage"};
inline constexpr std::array<std::string_view, 4> page_number_kind = {"Current", "Next", "Previous", "Count"};
inline constexpr std::array<std::string_view, 4> process_model = {"rgb", "cmyk", "lab", "gray"};
inline constexpr std::array<std::string_view, 5> units = {"millimetres", "centimetres", "inches", "points",
                                                          "picas"};

// The name of an enumeration value in its table.
template <std::size_t N, typename Enum>
constexpr std::string_view of(const std::array<std::string_view, N>& table, Enum value) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? table[index] : table[0];
}

}  // namespace doc_format::names
