#include "text_engine/unicode_text.hpp"

#include <unicode/brkiter.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>

namespace text_engine {

DecodedChar decode_utf8(std::string_view text, std::size_t offset) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char b0 = byte(offset);
    if (b0 < 0x80) return {b0, 1};
    std::uint32_t need = 0;
    char32_t ch = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        need = 1, ch = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2, ch = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3, ch = b0 & 0x07, min = 0x10000;
    } else {
        return {0xFFFD, 1};
    }
    if (offset + need >= text.size()) return {0xFFFD, 1};
    for (std::uint32_t i = 1; i <= need; ++i) {
        unsigned char b = byte(offset + i);
        if ((b & 0xC0) != 0x80) return {0xFFFD, 1};
        ch = (ch << 6) | (b & 0x3F);
    }
    if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch < 0xE000)) return {0xFFFD, 1};
    return {ch, need + 1};
}

std::size_t next_char_boundary(std::string_view text, std::size_t offset) {
    while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) ++offset;
    return std::min(offset, text.size());
}

namespace {

bool all_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Break iterators are expensive to create and not thread-safe: one per thread.
icu::BreakIterator* grapheme_iterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) it.reset();
        return it;
    }();
    return iterator.get();
}

}  // namespace

std::vector<std::size_t> grapheme_boundaries(std::string_view text) {
    std::vector<std::size_t> out;
    out.reserve(text.size() + 1);
    out.push_back(0);
    if (text.empty()) return out;
    if (all_ascii(text)) {
        // In ASCII every character is a cluster except CR LF.
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (!(text[i - 1] == '\r' && text[i] == '\n')) out.push_back(i);
        }
        out.push_back(text.size());
        return out;
    }
    icu::BreakIterator* it = grapheme_iterator();
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (it == nullptr || U_FAILURE(status)) {
        if (ut != nullptr) utext_close(ut);
        for (std::size_t i = 0; i < text.size();) {
            i += decode_utf8(text, i).length;
            out.push_back(std::min(i, text.size()));
        }
        return out;
    }
    it->setText(ut, status);
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
        auto offset = static_cast<std::size_t>(b);
        if (offset > out.back() && offset <= text.size()) out.push_back(offset);
    }
    if (out.back() != text.size()) out.push_back(text.size());
    // Detach the thread's iterator from this text before the UText goes away.
    icu::UnicodeString empty;
    it->setText(empty);
    utext_close(ut);
    return out;
}

BidiLevels bidi_levels(std::string_view text, layout::model::Direction direction) {
    using layout::model::Direction;
    BidiLevels result;
    std::uint8_t requested = direction == Direction::RightToLeft ? 1 : 0;
    result.levels.assign(text.size(), requested);
    result.base_level = requested;
    if (text.empty()) return result;
    if (all_ascii(text) && direction != Direction::RightToLeft) return result;  // no strong RTL, no controls

    std::vector<UChar> units;
    std::vector<std::size_t> unit_byte;  // byte offset of each UTF-16 unit's character
    std::vector<char32_t> chars;
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        DecodedChar d = decode_utf8(text, i);
        if (d.ch >= 0x10000) {
            units.push_back(static_cast<UChar>(0xD800 + ((d.ch - 0x10000) >> 10)));
            units.push_back(static_cast<UChar>(0xDC00 + ((d.ch - 0x10000) & 0x3FF)));
            unit_byte.push_back(i);
            unit_byte.push_back(i);
        } else {
            units.push_back(static_cast<UChar>(d.ch));
            unit_byte.push_back(i);
        }
        i += d.length;
    }
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_openSized(static_cast<int32_t>(units.size()), 0, &status);
    UBiDiLevel para = direction == Direction::Auto ? UBIDI_DEFAULT_LTR : requested;
    ubidi_setPara(bidi, units.data(), static_cast<int32_t>(units.size()), para, nullptr, &status);
    if (U_FAILURE(status)) {
        ubidi_close(bidi);
        return result;
    }
    const UBiDiLevel* levels = ubidi_getLevels(bidi, &status);
    if (U_FAILURE(status) || levels == nullptr) {
        ubidi_close(bidi);
        return result;
    }
    result.base_level = ubidi_getParaLevel(bidi) & 1;
    std::uint8_t previous = result.base_level;
    std::size_t unit = 0;
    for (std::size_t i = 0; i < text.size();) {
        DecodedChar d = decode_utf8(text, i);
        std::uint8_t level = levels[unit];
        auto klass = u_charDirection(static_cast<UChar32>(d.ch));
        bool removed = klass == U_BOUNDARY_NEUTRAL || klass == U_LEFT_TO_RIGHT_EMBEDDING ||
                       klass == U_RIGHT_TO_LEFT_EMBEDDING || klass == U_LEFT_TO_RIGHT_OVERRIDE ||
                       klass == U_RIGHT_TO_LEFT_OVERRIDE || klass == U_POP_DIRECTIONAL_FORMAT;
        if (removed) level = previous;
        std::fill(result.levels.begin() + static_cast<std::ptrdiff_t>(i),
                  result.levels.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), i + d.length)),
                  level);
        previous = level;
        if (klass == U_BLOCK_SEPARATOR) {
            // The next bidi paragraph starts after the separator; its removed characters start from its
            // level.
            UBiDiLevel para_level = 0;
            int32_t next = static_cast<int32_t>(unit + 1);
            if (next < static_cast<int32_t>(units.size())) {
                ubidi_getParagraph(bidi, next, nullptr, nullptr, &para_level, &status);
                previous = para_level;
            }
        }
        unit += d.ch >= 0x10000 ? 2 : 1;
        i += d.length;
    }
    ubidi_close(bidi);
    return result;
}

std::uint32_t script_tag_of(char32_t ch) {
    if (ch < 0x80) {
        bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        return letter ? kScriptLatin : kScriptCommon;
    }
    if (ch > 0xE01EF) return kScriptUnknown;
    UErrorCode status = U_ZERO_ERROR;
    UScriptCode code = uscript_getScript(static_cast<UChar32>(ch), &status);
    if (U_FAILURE(status)) return kScriptUnknown;
    const char* name = uscript_getShortName(code);
    if (name == nullptr || std::char_traits<char>::length(name) != 4) return kScriptUnknown;
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}

bool is_emoji_cluster(std::string_view cluster) {
    if (cluster.empty()) return false;
    char32_t first = decode_utf8(cluster, 0).ch;
    bool keycap_or_vs16 = false;
    bool zwj = false;
    for (std::size_t i = 0; i < cluster.size();) {
        DecodedChar d = decode_utf8(cluster, i);
        if (d.ch == 0x20E3 || d.ch == 0xFE0F) keycap_or_vs16 = true;
        if (d.ch == 0x200D) zwj = true;
        i += d.length;
    }
    if (keycap_or_vs16) return true;
    bool pictographic_block = first >= 0x1F000 && first <= 0x1FAFF;
    if (pictographic_block && !(first >= 0x1F100 && first <= 0x1F1E5)) return true;
    if (zwj) {
        return (first >= 0x2190 && first <= 0x21FF) || (first >= 0x2300 && first <= 0x23FF) ||
               (first >= 0x2600 && first <= 0x27BF) || (first >= 0x2B00 && first <= 0x2BFF) ||
               pictographic_block;
    }
    return false;
}

bool is_invisible_for_fallback(char32_t ch) {
    if (ch <= 0x1F || (ch >= 0x7F && ch <= 0x9F) || ch == 0x20) return true;
    switch (ch) {
        case 0x00AD:
        case 0x200B:
        case 0x200C:
        case 0x200D:
        case 0x2028:
        case 0x2029:
        case 0xFEFF:
            return true;
        default:
            break;
    }
    if (ch < 0x80) return false;
    return u_hasBinaryProperty(static_cast<UChar32>(ch), UCHAR_WHITE_SPACE) != 0;
}

bool is_lowercase_letter(char32_t ch) {
    if (ch < 0x80) return ch >= 'a' && ch <= 'z';
    return u_hasBinaryProperty(static_cast<UChar32>(ch), UCHAR_LOWERCASE) != 0;
}

bool is_letter(char32_t ch) {
    if (ch < 0x80) return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    return u_hasBinaryProperty(static_cast<UChar32>(ch), UCHAR_ALPHABETIC) != 0;
}

}  // namespace text_engine
