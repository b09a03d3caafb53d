#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text_engine/font_face.hpp"
#include "text_engine/glyph_list.hpp"

namespace text_engine {

struct FeatureSetting {
    std::uint32_t tag = 0;
    std::uint32_t value = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0xFFFFFFFF;
    friend bool operator==(const FeatureSetting&, const FeatureSetting&) = default;
};

struct ShapeParams {
    std::vector<FeatureSetting> features;
    std::optional<std::string> language;
    std::uint32_t script = 0;  // four ISO 15924 letters, big-endian; 0 lets the shaper decide
    float scale = 1.0f;        // font size over units per em
    float h_scale = 1.0f;
    float tracking = 0.0f;  // points after each cluster
    bool uppercase = false;
    friend bool operator==(const ShapeParams&, const ShapeParams&) = default;
};

struct ShapedGlyph {
    std::uint64_t cluster = 0;  // byte offset into the whole text
    std::uint32_t glyph = 0;
    float x_advance = 0.0f;
    float x_offset = 0.0f;
    float y_offset = 0.0f;  // y grows downwards
    bool unsafe_to_break = false;
};

class WordShapeCache;

// Shapes text[start, end) with the rest of the text as context; glyphs in visual order. A range that
// is not inside the text or not on character boundaries gives no glyphs. With a cache, text that can be
// shaped a word at a time takes its words from it (the glyphs are the same).
std::vector<ShapedGlyph> shape_text(std::string_view text, std::size_t start, std::size_t end,
                                    const FontFace& instance, float point_size, const ShapeParams& params,
                                    std::uint8_t level, WordShapeCache* words = nullptr);

// The shaper's script for a tag: case-insensitive, with the aliases of old and variant codes.
std::uint32_t normalise_script_tag(std::uint32_t tag);

}  // namespace text_engine
