#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "docimport/encoding_labels.hpp"

namespace docimport {

struct RtfFont {
    std::optional<TextEncoding> encoding;
    bool symbol = false;
};

using RtfFontTable = std::unordered_map<std::int32_t, RtfFont>;

// The entry being read inside the font table.
struct RtfFontEntry {
    std::int32_t number = 0;
    std::optional<std::int32_t> charset;
    std::string name;
};

std::optional<std::uint32_t> code_page_for_charset(std::int32_t charset);
std::optional<TextEncoding> encoding_for_code_page(std::uint32_t code_page);

// Adds font-table text to the entry and records the entry at each ";".
void record_rtf_font(RtfFontTable& table, RtfFontEntry& entry, std::string_view text);

bool rtf_font_is_symbol(const RtfFontTable& table, std::int32_t font);

std::string decode_rtf_bytes(const RtfFontTable& table, const TextEncoding& document_encoding,
                             std::int32_t font, std::string_view bytes);

// The character of "\u" with value v.
char32_t rtf_unicode_char(std::int32_t value, bool symbol_font);

}  // namespace docimport
