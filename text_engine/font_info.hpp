#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text_engine/sfnt.hpp"

namespace text_engine {

enum class FontSlant : std::uint8_t { Normal, Italic, Oblique };

struct FontStyle {
    FontSlant slant = FontSlant::Normal;
    std::optional<float> oblique_angle;  // degrees, for an oblique face that states one

    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

struct VariationAxis {
    std::uint32_t tag = 0;
    double minimum = 0.0;
    double default_value = 0.0;
    double maximum = 0.0;
};

// Which cmap subtable answers character lookups: its absolute offset in the font data.
struct CmapSelection {
    bool present = false;
    std::uint32_t offset = 0;
    bool symbol = false;     // a Microsoft symbol subtable
    bool mac_roman = false;  // a Macintosh Roman subtable
};

// What the collection needs to know of one face to match and fall back with it.
struct FaceInfo {
    std::string family;
    float width = 1.0f;  // stretch factor
    FontStyle style;
    float weight = 400.0f;  // 1..1000
    std::vector<VariationAxis> axes;
    bool has_ital_axis = false;
    bool has_slnt_axis = false;
    CmapSelection cmap;
};

FaceInfo read_face_info(Bytes data, const SfntDirectory& directory);

// The family name the faces are grouped under: the typographic family, else the family name.
std::string read_family_name(Bytes data, const SfntDirectory& directory);

std::vector<VariationAxis> read_variation_axes(Bytes fvar);

CmapSelection select_cmap_subtable(Bytes data, const SfntDirectory& directory);

}  // namespace text_engine
