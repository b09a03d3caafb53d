#include "docimport/rtf_fonts.hpp"

#include <array>
#include <utility>

#include "docimport/text_decoding.hpp"
#include "docimport/unicode_space.hpp"

namespace docimport {

std::optional<std::uint32_t> code_page_for_charset(std::int32_t charset) {
    static constexpr std::array<std::pair<std::int32_t, std::uint32_t>, 15> kTable = {{
        {0, 1252},
        {77, 10000},
        {128, 932},
        {129, 949},
        {134, 936},
        {136, 950},
        {161, 1253},
        {162, 1254},
        {163, 1258},
        {177, 1255},
        {178, 1256},
        {186, 1257},
        {204, 1251},
        {222, 874},
        {238, 1250},
    }};
    for (const auto& [set, page] : kTable) {
        if (set == charset) return page;
    }
    return std::nullopt;
}

std::optional<TextEncoding> encoding_for_code_page(std::uint32_t code_page) {
    static constexpr std::array<std::pair<std::uint32_t, std::string_view>, 19> kTable = {{
        {437, "windows-1252"},  {850, "windows-1252"},  {1252, "windows-1252"}, {852, "windows-1250"},
        {1250, "windows-1250"}, {866, "ibm866"},        {874, "windows-874"},   {932, "shift_jis"},
        {936, "gbk"},           {949, "euc-kr"},        {950, "big5"},          {1251, "windows-1251"},
        {1253, "windows-1253"}, {1254, "windows-1254"}, {1255, "windows-1255"}, {1256, "windows-1256"},
        {1257, "windows-1257"}, {1258, "windows-1258"}, {10000, "macintosh"},
    }};
    for (const auto& [page, label] : kTable) {
        if (page == code_page) return encoding_for_label(label);
    }
    return std::nullopt;
}

void record_rtf_font(RtfFontTable& table, RtfFontEntry& entry, std::string_view text) {
    entry.name += text;
    if (entry.name.find(';') == std::string::npos) return;
    std::string_view name = entry.name;
    while (name.ends_with(';')) name.remove_suffix(1);
    std::string lowered(trim_white_space(name));
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    RtfFont font;
    font.symbol = lowered.find("symbol") != std::string::npos ||
                  lowered.find("wingdings") != std::string::npos ||
                  lowered.find("webdings") != std::string::npos;
    if (entry.charset) {
        if (const auto page = code_page_for_charset(*entry.charset))
            font.encoding = encoding_for_code_page(*page);
    }
    table[entry.number] = font;
    entry.name.clear();
}

bool rtf_font_is_symbol(const RtfFontTable& table, std::int32_t font) {
    const auto found = table.find(font);
    return found != table.end() && found->second.symbol;
}

std::string decode_rtf_bytes(const RtfFontTable& table, const TextEncoding& document_encoding,
                             std::int32_t font, std::string_view bytes) {
    const auto found = table.find(font);
    if (found == table.end()) return decode_with_encoding(bytes, document_encoding);
    if (found->second.symbol) {
        std::string out;
        for (char c : bytes) {
            if (static_cast<unsigned char>(c) < 0x80) {
                out += c;
            } else {
                out += "\u2022";
            }
        }
        return out;
    }
    return decode_with_encoding(bytes, found->second.encoding.value_or(document_encoding));
}

char32_t rtf_unicode_char(std::int32_t value, bool symbol_font) {
    const std::int64_t v = value < 0 ? static_cast<std::int64_t>(value) + 65536 : value;
    if (symbol_font && v >= 0xF000 && v <= 0xF0FF) return U'\u2022';
    if (v < 0 || (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF) return U'\uFFFD';
    return static_cast<char32_t>(v);
}

}  // namespace docimport
