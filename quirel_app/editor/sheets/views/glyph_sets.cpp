#include <algorithm>
#include <string_view>

#include "quirel_app/editor/sheets/views/tool_sheet_views.hpp"
#include "ui/unicode_space.hpp"

namespace quirel_app::editor::sheets {
namespace {

// The fixed sets as stored; white space in them is not shown.
constexpr std::u32string_view arrows_and_symbols =
    U"\u2190\u2191\u2192\u2193\u2194\u2195\u2196\u2197\u2198\u2199\u21D0\u21D2\u21D4\u2794\u279C\u2713\u2714"
    U"\u2717\u2718\u2605\u2606\u2726\u2727\u2665\u2661\u2666\u2663\u2660\u25CF\u25CB\u25C6\u25C7\u25A0\u25A1"
    U"\u25B2\u25B3\u25BC\u25BD\u25BA\u25C4\u2610\u2611\u2612\u2600\u2601\u2602\u260E\u2709\u2702\u270E\u270F"
    U"\u2318\u2325\u21E7\u23CE\u232B\u00A9\u00AE\u2122\u2117\u00A7\u00B6\u2020\u2021\u203B\u266A\u266B\u263A"
    U"\u2639";
constexpr std::u32string_view money_and_maths =
    U"\u20AC\u00A3\u00A5\u00A2\u0024\u20BD\u20B9\u20A9\u20AA\u20BA\u20B4\u20BF\u00A4\u00B1\u00D7\u00F7\u2212"
    U"\u2213\u2248\u2260\u2261\u2264\u2265\u221E\u2211\u220F\u221A\u221B\u222B\u2202\u2206\u2207\u2208\u2209"
    U"\u2229\u222A\u2282\u2283\u2286\u2287\u2227\u2228\u00AC\u2200\u2203\u2205\u00B0\u2032\u2033\u2030\u2031"
    U"\u00B5\u03C0\u03A9\u00BD\u2153\u2154\u00BC\u00BE\u215B\u215C\u215D\u215E\u00B9\u00B2\u00B3\u2074\u2070"
    U"\u207F\u2080\u2081\u2082\u2083";
constexpr std::u32string_view punctuation =
    U"\u2013\u2014\u2012\u2015\u2010\u2011\u2026\u00B7\u2022\u2023\u2043\u2039\u203A\u00AB\u00BB\u201E\u201C"
    U"\u201D\u201A\u2018\u2019\u0027\u0022\u00A1\u00BF\u203D\u2047\u2048\u2049\u00A6\u007C\u2016\u002F\u2044"
    U"\u005C\u005F\u203E\u007E\u005E\u00A8\u00B4\u0060\u00B8\u02D8\u02D9\u02DA\u02DB\u02DC\u02DD ";

}  // namespace

std::vector<char32_t> glyph_set_characters(const glyphs::GlyphSheet& sheet) {
    if (sheet.glyph_set.set >= 3) return sheet.characters;
    const std::u32string_view sets[] = {arrows_and_symbols, money_and_maths, punctuation};
    std::vector<char32_t> shown;
    for (char32_t c : sets[sheet.glyph_set.set])
        if (!ui::is_unicode_space(c)) shown.push_back(c);
    return shown;
}

}  // namespace quirel_app::editor::sheets
