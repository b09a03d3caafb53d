#pragma once

#include <cstdint>
#include <optional>

#include "text_engine/color_glyphs.hpp"
#include "text_engine/font_face.hpp"

namespace text_engine {

enum class StrikeTableKind : std::uint8_t { Sbix, Cblc, Eblc };

// The first of sbix, CBLC, EBLC that the face has; count is 0 when its strike list does not fit.
struct StrikeTable {
    StrikeTableKind kind = StrikeTableKind::Sbix;
    Bytes table;
    std::uint32_t count = 0;
};
std::optional<StrikeTable> first_strike_table(const FontFace& face);

// One glyph's image in one strike, as the tables give it.
struct BitmapRecord {
    Bytes image;
    bool png = false;
    float width = 0.0f;
    float height = 0.0f;
    float x_offset = 0.0f;
    float y_offset = 0.0f;
    float ppem_x = 0.0f;
    float ppem_y = 0.0f;
    float units_per_em = 0.0f;
    float shift_x = 0.0f;
    float shift_y = 0.0f;
    bool y_is_bottom = false;
};

std::optional<BitmapRecord> strike_bitmap(const FontFace& face, const StrikeTable& strikes,
                                          std::uint32_t strike, std::uint32_t glyph);

// The PNG of the strike nearest the wanted size (pixels per em; 0 or less: the largest).
std::optional<GlyphImage> bitmap_glyph_image(const FontFace& face, std::uint32_t glyph, float wanted_size);

// The image rectangle in font units for a record.
std::optional<GlyphImage> image_rectangle(const BitmapRecord& record);

}  // namespace text_engine
