#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "text_engine/font_info.hpp"
#include "text_engine/sfnt.hpp"

namespace text_engine {

struct FontCandidate;

// A face's selected character map, copied out of its file: what telling whether the face has a character
// needs, so that a face nobody opened keeps no file.
struct FontCoverage {
    std::vector<std::uint8_t> bytes;  // the subtable, to the end of the cmap table
    CmapSelection cmap;               // at offset 0 of `bytes`
};

// None when the face has no usable subtable.
std::shared_ptr<const FontCoverage> copy_coverage(Bytes data, const SfntDirectory& directory,
                                                  const CmapSelection& cmap);

// Whether the selected cmap subtable maps the character; reads the subtable in place.
bool font_maps_char(Bytes data, const CmapSelection& cmap, std::uint32_t ch);
bool font_maps_char(const FontCandidate& candidate, std::uint32_t ch);

// The Mac OS Roman byte (0x80..0xFF) of a character above U+007F, 0 when the set lacks it.
std::uint8_t mac_roman_byte(std::uint32_t ch);

}  // namespace text_engine
