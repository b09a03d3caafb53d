#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "layout/model/text_format.hpp"
#include "text_engine/font_handle.hpp"
#include "text_engine/shape_text.hpp"

namespace text_engine {

// A run cut by itemisation: one span, font, script, level and small-caps mode.
struct PendingRun {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t span = 0;
    FontHandle font;  // null when no font at all was found
    std::uint32_t script = 0;
    std::uint8_t level = 0;
    bool synthetic_small_caps = false;
};

// (source id, face index) to whether the font has real small capitals; absent counts as false.
using SmallCapsSupport = std::map<std::pair<std::uint64_t, std::uint32_t>, bool>;

struct ShapedRun {
    FacePtr face;
    std::vector<ShapedGlyph> glyphs;
    ShapeParams params;
    FontHandle font;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t span = 0;
    float size = 0.0f;             // after super- and subscript and synthetic small caps
    float baseline_offset = 0.0f;  // y down: a raised run is negative
    float h_scale = 1.0f;
    std::uint8_t level = 0;
};

ShapedRun shape_run(std::string_view text, std::uint64_t start, std::uint64_t end, const FontHandle& font,
                    const layout::model::TextFormat& format, const PendingRun& run,
                    const SmallCapsSupport& small_caps, WordShapeCache* words = nullptr);

// The handle of the font at the format's variation settings, with a source id derived from them; the
// font itself when the format sets none.
FontHandle variation_instance(const FontHandle& font,
                              const std::vector<layout::model::Variation>& variations);

}  // namespace text_engine
