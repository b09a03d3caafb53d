#include "text_engine/hyphenation.hpp"

#include <hyphen.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "base/utf8.hpp"
#include "text_engine/unicode_text.hpp"

namespace text_engine {
namespace {

constexpr std::array<std::string_view, 10> kSubtags{"cs", "nl", "en", "fr", "de",
                                                    "hu", "it", "pl", "sk", "es"};
constexpr std::array<const char*, 10> kPatternFiles{
    "/usr/share/hyphen/hyph_cs_CZ.dic", "/usr/share/hyphen/hyph_nl_NL.dic",
    "/usr/share/hyphen/hyph_en_US.dic", "/usr/share/hyphen/hyph_fr.dic",
    "/usr/share/hyphen/hyph_de_DE.dic", "/usr/share/hyphen/hyph_hu_HU.dic",
    "/usr/share/hyphen/hyph_it_IT.dic", "/usr/share/hyphen/hyph_pl_PL.dic",
    "/usr/share/hyphen/hyph_sk_SK.dic", "/usr/share/hyphen/hyph_es_ES.dic",
};

// Pattern tables are loaded on first use and kept, read-only, for the process.
HyphenDict* pattern_table(std::uint8_t language) {
    static std::array<std::once_flag, 10> once;
    static std::array<HyphenDict*, 10> tables{};
    std::call_once(once[language],
                   [language] { tables[language] = hnj_hyphen_load(kPatternFiles[language]); });
    return tables[language];
}

struct ConverterClose {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

// The word in a single-byte character set; none when a character has no code there.
std::optional<std::string> encode_single_byte(const std::u32string& word, const char* charset) {
    thread_local std::string open_name;
    thread_local std::unique_ptr<UConverter, ConverterClose> converter;
    UErrorCode status = U_ZERO_ERROR;
    if (!converter || open_name != charset) {
        converter.reset(ucnv_open(charset, &status));
        if (U_FAILURE(status) || !converter) {
            converter.reset();
            open_name.clear();
            return std::nullopt;
        }
        ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        open_name = charset;
    }
    std::u16string utf16;
    for (char32_t c : word) {
        if (c >= 0x10000) return std::nullopt;
        utf16.push_back(static_cast<char16_t>(c));
    }
    std::string out(utf16.size() * 4 + 4, '\0');
    status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter.get());
    int32_t length = ucnv_fromUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()),
                                     reinterpret_cast<const UChar*>(utf16.data()),
                                     static_cast<int32_t>(utf16.size()), &status);
    if (U_FAILURE(status) || static_cast<std::size_t>(length) != word.size()) return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::u32string decode_all(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        auto d = decode_utf8(text, i);
        out.push_back(d.ch);
        i += d.length;
    }
    return out;
}

// Character counts after which the patterns allow a split; points that need a spelling change (the
// non-standard entries of some tables) are left out, as the pieces must spell the word unchanged.
std::optional<std::vector<std::size_t>> pattern_split_counts(const std::u32string& word,
                                                             std::uint8_t language) {
    HyphenDict* table = pattern_table(language);
    if (table == nullptr) return std::nullopt;
    // Patterns are written in lower case; a simple per-character mapping keeps the character count.
    std::u32string lower;
    lower.reserve(word.size());
    for (char32_t c : word) lower.push_back(static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))));

    std::string bytes;
    std::vector<std::size_t> char_after_byte;  // characters up to and including each byte
    if (table->utf8) {
        for (std::size_t i = 0; i < lower.size(); ++i) {
            std::size_t before = bytes.size();
            base::utf8::append(bytes, lower[i]);
            char_after_byte.resize(bytes.size(), 0);
            for (std::size_t b = before; b < bytes.size(); ++b)
                char_after_byte[b] = (b + 1 == bytes.size()) ? i + 1 : 0;
        }
    } else {
        auto encoded = encode_single_byte(lower, table->cset);
        if (!encoded) return std::nullopt;
        bytes = std::move(*encoded);
        char_after_byte.resize(bytes.size());
        for (std::size_t b = 0; b < bytes.size(); ++b) char_after_byte[b] = b + 1;
    }
    std::vector<std::size_t> counts;
    if (bytes.empty()) return counts;
    int size = static_cast<int>(bytes.size());
    std::vector<char> hyphens(bytes.size() + 5, '\0');
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    if (hnj_hyphen_hyphenate2(table, bytes.data(), size, hyphens.data(), nullptr, &rep, &pos, &cut) != 0) {
        return counts;
    }
    for (std::size_t b = 0; b + 1 < bytes.size(); ++b) {
        if ((hyphens[b] & 1) == 0) continue;
        if (rep != nullptr && rep[b] != nullptr) continue;
        std::size_t chars = char_after_byte[b];
        if (chars > 0 && chars < lower.size()) counts.push_back(chars);
    }
    if (rep != nullptr) {
        for (std::size_t b = 0; b < bytes.size(); ++b) std::free(rep[b]);
        std::free(rep);
    }
    std::free(pos);
    std::free(cut);
    return counts;
}

bool is_romanian_vowel(char32_t c) {
    switch (c) {
        case U'a':
        case U'e':
        case U'i':
        case U'o':
        case U'u':
        case U'y':
        case U'\u00E2':
        case U'\u00EE':
        case U'\u0103':
            return true;
        default:
            return false;
    }
}

char32_t romanian_lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c > 0xFF) return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
    return c;
}

struct RomanianUnit {
    std::size_t start = 0;  // character index
    std::u32string text;
    bool vowel = false;
};

}  // namespace

std::string primary_language_subtag(std::string_view tag) {
    std::string out;
    for (char c : tag) {
        if (c == '-' || c == '_') break;
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
    }
    return out;
}

std::optional<std::uint8_t> hyphenation_language(std::string_view subtag) {
    for (std::size_t i = 0; i < kSubtags.size(); ++i) {
        if (kSubtags[i] == subtag) return static_cast<std::uint8_t>(i);
    }
    return std::nullopt;
}

std::vector<std::uint64_t> romanian_hyphenation_points(const std::u32string& word) {
    std::vector<RomanianUnit> units;
    for (std::size_t i = 0; i < word.size();) {
        char32_t c = romanian_lower(word[i]);
        if ((c == U'c' || c == U'g') && i + 1 < word.size() && romanian_lower(word[i + 1]) == U'h') {
            units.push_back({i, {c, U'h'}, false});
            i += 2;
            continue;
        }
        units.push_back({i, {c}, is_romanian_vowel(c)});
        ++i;
    }
    static const std::u32string kSplitAfterSecond[] = {U"lpt", U"mpt", U"nct",      U"ndv",      U"rct",
                                                       U"rtf", U"stm", U"mp\u021B", U"nc\u0219", U"nc\u021B"};
    std::vector<std::uint64_t> points;
    std::size_t u = 0;
    while (u < units.size() && !units[u].vowel) ++u;
    while (u < units.size()) {
        while (u < units.size() && units[u].vowel) ++u;
        std::size_t first_consonant = u;
        while (u < units.size() && !units[u].vowel) ++u;
        if (u >= units.size()) break;  // consonants after the last vowel
        std::size_t k = u - first_consonant;
        if (k == 0) continue;
        const RomanianUnit* c1 = &units[first_consonant];
        const RomanianUnit* at = nullptr;
        if (k == 1) {
            at = c1;
        } else if (k == 2) {
            const RomanianUnit& c2 = units[first_consonant + 1];
            bool stop = c1->text.size() == 1 &&
                        std::u32string_view(U"bcdfghptv").find(c1->text[0]) != std::u32string_view::npos;
            bool liquid = c2.text == U"l" || c2.text == U"r";
            at = stop && liquid ? c1 : &c2;
        } else if (k == 3) {
            std::u32string spelled =
                c1->text + units[first_consonant + 1].text + units[first_consonant + 2].text;
            bool split_late = false;
            for (const auto& s : kSplitAfterSecond) split_late = split_late || spelled == s;
            at = split_late ? &units[first_consonant + 2] : &units[first_consonant + 1];
        } else {
            at = &units[first_consonant + 1];
        }
        points.push_back(at->start);
    }
    return points;
}

std::vector<std::string> pattern_syllables(std::string_view word, std::uint8_t language) {
    std::vector<std::string> syllables;
    if (language >= kSubtags.size()) return syllables;
    std::u32string chars = decode_all(word);
    auto counts = pattern_split_counts(chars, language);
    if (!counts) return syllables;
    std::size_t from = 0;
    auto piece = [&](std::size_t to) {
        std::string s;
        for (std::size_t i = from; i < to; ++i) base::utf8::append(s, chars[i]);
        syllables.push_back(std::move(s));
        from = to;
    };
    for (std::size_t c : *counts) piece(c);
    piece(chars.size());
    return syllables;
}

std::vector<std::uint64_t> hyphenation_points(std::string_view word, std::string_view tag) {
    std::string subtag = primary_language_subtag(tag);
    if (subtag == "ro") return romanian_hyphenation_points(decode_all(word));
    std::vector<std::uint64_t> points;
    auto language = hyphenation_language(subtag);
    if (!language) return points;
    auto syllables = pattern_syllables(word, *language);
    std::uint64_t running = 0;
    for (std::size_t i = 0; i + 1 < syllables.size(); ++i) {
        running += decode_all(syllables[i]).size();
        points.push_back(running);
    }
    return points;
}

}  // namespace text_engine
