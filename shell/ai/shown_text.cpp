#include "shell/ai/shown_text.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <vector>

#include "base/utf8.hpp"
#include "texts/areas/ai_tools.hpp"
#include "texts/fill_placeholders.hpp"

namespace shell::ai {

namespace {

bool is_hidden_category(UChar32 cp) {
    switch (static_cast<UCharCategory>(u_charType(cp))) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
        case U_SPACE_SEPARATOR:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_NON_SPACING_MARK:
        case U_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool has_visible_character(std::string_view text) {
    for (char32_t c : base::utf8::CodePoints(text)) {
        const auto cp = static_cast<UChar32>(c);
        if (is_hidden_category(cp) || u_isUWhiteSpace(cp) ||
            u_hasBinaryProperty(cp, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
            continue;
        // Letters that are drawn as nothing: the Hangul fillers and the blank Braille pattern.
        if (cp == 0x2800 || cp == 0x3164 || cp == 0xFFA0 || cp == 0x115F || cp == 0x1160) continue;
        return true;
    }
    return false;
}

std::string shown_assistant_name(std::string_view name) {
    if (has_visible_character(name)) return std::string(name);
    return std::string(texts::current_texts<texts::AiToolsTexts>().ai_unnamed_assistant);
}

std::string isolated(std::string_view text) {
    return "\u2068" + std::string(text) + "\u2069";
}

std::string with_assistant_name(std::string_view text, std::string_view name, const TextWidth& width_of,
                                float width) {
    const std::string shown = shown_assistant_name(name);
    const auto filled = [&](std::string_view part) {
        return texts::fill_placeholders(text, {{"client", isolated(part)}});
    };
    std::string whole = filled(shown);
    if (width_of(whole) <= width) return whole;
    // The longest beginning of the name that fits with "…" after it.
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < shown.size();) {
        (void)base::utf8::next(shown, at);
        ends.push_back(at);
    }
    std::size_t low = 0;
    std::size_t high = ends.size();
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (width_of(filled(shown.substr(0, ends[mid - 1]) + "\u2026")) <= width) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return filled((low == 0 ? std::string() : shown.substr(0, ends[low - 1])) + "\u2026");
}

std::string with_visible_controls(std::string_view text) {
    // The control pictures (U+2400…) are a box in most interface fonts, all alike: names tell them apart.
    static constexpr std::string_view c0_names[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                                    "BS",  "TAB", "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                                    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                                    "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    std::string shown;
    shown.reserve(text.size());
    for (char32_t c : base::utf8::CodePoints(text)) {
        const auto cp = static_cast<UChar32>(c);
        if (c < 0x20) {
            shown += fmt::format("<{}>", c0_names[c]);
        } else if (c == 0x7f) {
            shown += "<DEL>";
        } else if (u_charType(cp) == U_CONTROL_CHAR || u_charType(cp) == U_FORMAT_CHAR ||
                   u_charType(cp) == U_LINE_SEPARATOR || u_charType(cp) == U_PARAGRAPH_SEPARATOR) {
            shown += fmt::format("<U+{:04X}>", static_cast<std::uint32_t>(c));
        } else {
            base::utf8::append(shown, c);
        }
    }
    return shown;
}

}  // namespace shell::ai
