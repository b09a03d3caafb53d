#include "text_engine/word_check.hpp"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <memory>

#include "text_engine/glyph_outline.hpp"
#include "text_engine/unicode_text.hpp"

namespace text_engine {
namespace {

// Break iterators are costly to create and not thread-safe: one per thread.
icu::BreakIterator* word_iterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) it.reset();
        return it;
    }();
    return iterator.get();
}

bool is_ascii_letter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_ascii_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool is_ascii_word_char(unsigned char c) {
    return is_ascii_letter(c) || is_ascii_digit(c);
}

// ASCII without the characters of the rarer word rules (newlines, '_', '"') needs no segmenter.
bool simple_ascii(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80 || c == '_' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '"')
            return false;
    }
    return true;
}

// Whether the word rules keep `mid` inside a word between `before` and `after`: ',' and ';' between
// digits, '.' and '\'' between letters or between digits (the segmenter's rules leave ':' out).
bool joins(unsigned char before, unsigned char mid, unsigned char after) {
    bool letters = is_ascii_letter(before) && is_ascii_letter(after);
    bool digits = is_ascii_digit(before) && is_ascii_digit(after);
    switch (mid) {
        case ',':
        case ';':
            return digits;
        case '.':
        case '\'':
            return letters || digits;
        default:
            return false;
    }
}

}  // namespace

bool is_white_space(char32_t c) {
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20) return true;
    return c >= 0x80 && u_isUWhiteSpace(static_cast<UChar32>(c));
}

std::vector<WordRange> url_like_spans(std::string_view text) {
    std::vector<WordRange> out;
    // A token can only look like an address when the whole text holds one of the marks.
    if (text.find("://") == std::string_view::npos && text.find('@') == std::string_view::npos &&
        text.find("www.") == std::string_view::npos)
        return out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto d = decode_utf8(text, i);
        if (is_white_space(d.ch)) {
            i += d.length;
            continue;
        }
        std::size_t start = i;
        while (i < text.size()) {
            auto e = decode_utf8(text, i);
            if (is_white_space(e.ch)) break;
            i += e.length;
        }
        std::string_view token = text.substr(start, i - start);
        bool url = token.find("://") != std::string_view::npos || token.find('@') != std::string_view::npos ||
                   (token.size() >= 4 && token.starts_with("www."));
        if (url) out.emplace_back(start, i);
    }
    return out;
}

std::vector<WordRange> word_ranges(std::string_view text) {
    std::vector<WordRange> out;
    word_ranges_into(text, out);
    return out;
}

void word_ranges_into(std::string_view text, std::vector<WordRange>& out) {
    out.clear();
    if (text.empty()) return;
    if (simple_ascii(text)) {
        for (std::size_t i = 0; i < text.size();) {
            if (!is_ascii_word_char(static_cast<unsigned char>(text[i]))) {
                ++i;
                continue;
            }
            std::size_t start = i;
            for (;;) {
                while (i < text.size() && is_ascii_word_char(static_cast<unsigned char>(text[i]))) ++i;
                if (i + 1 < text.size() &&
                    joins(static_cast<unsigned char>(text[i - 1]), static_cast<unsigned char>(text[i]),
                          static_cast<unsigned char>(text[i + 1]))) {
                    ++i;
                    continue;
                }
                break;
            }
            out.emplace_back(start, i);
        }
        return;
    }
    icu::BreakIterator* it = word_iterator();
    if (it == nullptr) return;
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status)) return;
    it->setText(ut, status);
    if (U_SUCCESS(status)) {
        int32_t previous = it->first();
        for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
            if (it->getRuleStatus() >= UBRK_WORD_NONE_LIMIT) {
                out.emplace_back(static_cast<std::uint64_t>(previous), static_cast<std::uint64_t>(b));
            }
            previous = b;
        }
    }
    // The iterator must not keep pointing at the caller's text.
    icu::UnicodeString empty;
    it->setText(empty);
    utext_close(ut);
}

std::vector<WordRange> find_misspellings(std::string_view text, const WordChecker& checker,
                                         std::string_view language) {
    std::vector<WordRange> out;
    auto urls = url_like_spans(text);
    for (const auto& [start, end] : word_ranges(text)) {
        bool in_url = false;
        for (const auto& [us, ue] : urls) in_url = in_url || (start >= us && end <= ue);
        if (in_url) continue;
        std::size_t letters = 0;
        std::size_t capitals = 0;
        bool digit = false;
        for (std::size_t i = start; i < end;) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 0x80) {
                // Of ASCII only the Latin letters are alphabetic, and only A to Z upper case.
                ++i;
                digit = digit || is_ascii_digit(c);
                if (is_ascii_letter(c)) {
                    ++letters;
                    if (c <= 'Z') ++capitals;
                }
                continue;
            }
            auto d = decode_utf8(text, i);
            i += d.length;
            if (u_hasBinaryProperty(static_cast<UChar32>(d.ch), UCHAR_ALPHABETIC)) {
                ++letters;
                if (u_hasBinaryProperty(static_cast<UChar32>(d.ch), UCHAR_UPPERCASE)) ++capitals;
            }
        }
        if (letters < 2 || digit) continue;
        if (capitals == letters && letters < 6) continue;
        if (!checker(text.substr(start, end - start), language)) out.emplace_back(start, end);
    }
    return out;
}

std::vector<char32_t> text_to_chars(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto d = decode_utf8(text, i);
        i += d.length;
        if (!is_white_space(d.ch)) out.push_back(d.ch);
    }
    return out;
}

std::optional<char32_t> next_font_char(const FontHandle& font, FontCharRange& range) {
    while (!range.finished && range.from <= range.to) {
        std::uint32_t c = range.from;
        if (c == range.to) {
            range.finished = true;
        } else {
            ++range.from;
        }
        bool skip = (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF || c <= 0x20 || (c >= 0x7F && c <= 0x9F) ||
                    is_white_space(c);
        if (skip) continue;
        if (font && glyph_for_char(font, c)) return static_cast<char32_t>(c);
    }
    return std::nullopt;
}

}  // namespace text_engine
