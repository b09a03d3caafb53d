#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout/model/text_format.hpp"
#include "quirel_app/editor/handlers/text_sheets.hpp"
#include "text_engine/font_collection.hpp"
#include "quirel_app/editor/sheet_widths.hpp"

namespace quirel_app::editor::glyphs {

inline constexpr float glyph_sheet_width = sheet_widths::glyphs;
inline constexpr std::size_t most_glyphs = 1200;

// The set the grid shows: 0 arrows and symbols, 1 money and maths, 2 punctuation, 3 the font's.
struct GlyphSheetFields {
    std::uint8_t set = 0;
};

// The glyph sheet as it opens: the characters the caret's font can show.
struct GlyphSheet : DrawnSheet<GlyphSheet> {
    std::string font_name;
    std::vector<char32_t> characters;
    gui::WeakEntity<Editor> editor;
    GlyphSheetFields glyph_set;
};

struct FontCharacters {
    std::string font_name;
    std::vector<char32_t> characters;
};

// The face found for the format, with up to 1200 characters of the sheet's ranges it has glyphs for; the
// family asked for and no characters when no face is found.
FontCharacters font_characters(text_engine::FontCollection& fonts, const layout::model::TextFormat& format);

}  // namespace quirel_app::editor::glyphs
