#include "shell/search_match.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <array>
#include <vector>

#include "base/utf8.hpp"

namespace shell {
namespace {

struct Fold {
    char32_t from;
    char to;
};

// Sorted by code point, for a binary search.
constexpr std::array<Fold, 54> folds = {{
    {0xE0, 'a'},  {0xE1, 'a'},  {0xE2, 'a'},  {0xE3, 'a'},  {0xE4, 'a'},  {0xE5, 'a'},  {0xE7, 'c'},
    {0xE8, 'e'},  {0xE9, 'e'},  {0xEA, 'e'},  {0xEB, 'e'},  {0xEC, 'i'},  {0xED, 'i'},  {0xEE, 'i'},
    {0xEF, 'i'},  {0xF1, 'n'},  {0xF2, 'o'},  {0xF3, 'o'},  {0xF4, 'o'},  {0xF5, 'o'},  {0xF6, 'o'},
    {0xF8, 'o'},  {0xF9, 'u'},  {0xFA, 'u'},  {0xFB, 'u'},  {0xFC, 'u'},  {0xFD, 'y'},  {0xFF, 'y'},
    {0x103, 'a'}, {0x105, 'a'}, {0x107, 'c'}, {0x10D, 'c'}, {0x10F, 'd'}, {0x119, 'e'}, {0x11B, 'e'},
    {0x13A, 'l'}, {0x13E, 'l'}, {0x142, 'l'}, {0x144, 'n'}, {0x148, 'n'}, {0x151, 'o'}, {0x159, 'r'},
    {0x15B, 's'}, {0x15F, 's'}, {0x161, 's'}, {0x163, 't'}, {0x165, 't'}, {0x16F, 'u'}, {0x171, 'u'},
    {0x17A, 'z'}, {0x17C, 'z'}, {0x17E, 'z'}, {0x219, 's'}, {0x21B, 't'},
}};

void append_folded(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    std::size_t lo = 0, hi = folds.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (folds[mid].from < c)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < folds.size() && folds[lo].from == c)
        out.push_back(folds[lo].to);
    else
        base::utf8::append(out, c);
}

// The full lower-case mapping of one character, up to three characters.
void append_lower(std::string& out, char32_t c) {
    if (c >= 'A' && c <= 'Z') return append_folded(out, c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return append_folded(out, c + 0x20);
    if (c < 0x100) return append_folded(out, c);
    UChar source[2];
    int32_t length = 0;
    U16_APPEND_UNSAFE(source, length, static_cast<UChar32>(c));
    UChar lowered[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t count = u_strToLower(lowered, 8, source, length, "", &status);
    if (U_FAILURE(status)) return append_folded(out, c);
    for (int32_t i = 0; i < count;) {
        UChar32 l;
        U16_NEXT(lowered, i, count, l);
        append_folded(out, static_cast<char32_t>(l));
    }
}

bool is_space(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

// The character at `pos`, moving past it; ASCII, most of what is searched, without a call.
char32_t next_char(std::string_view text, std::size_t& pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
        ++pos;
        return byte;
    }
    return base::utf8::next(text, pos);
}

std::vector<std::string_view> words_split_at_space(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = std::string_view::npos;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        if (is_space(next_char(text, pos))) {
            if (start != std::string_view::npos) words.push_back(text.substr(start, at - start));
            start = std::string_view::npos;
        } else if (start == std::string_view::npos) {
            start = at;
        }
    }
    if (start != std::string_view::npos) words.push_back(text.substr(start));
    return words;
}

// Whether `word` begins one of the alphanumeric runs of `label`, the run at least as long.
bool begins_a_word(std::string_view label, std::string_view word) {
    bool inside = false;
    for (std::size_t pos = 0; pos < label.size();) {
        const std::size_t at = pos;
        const bool alnum = is_alphanumeric(next_char(label, pos));
        if (alnum && !inside && label.substr(at).starts_with(word)) {
            std::size_t run_end = pos;
            while (run_end < label.size()) {
                std::size_t after = run_end;
                if (!is_alphanumeric(next_char(label, after))) break;
                run_end = after;
            }
            if (run_end - at >= word.size()) return true;
        }
        inside = alnum;
    }
    return false;
}

std::string_view trim_space(std::string_view text) {
    const auto words = words_split_at_space(text);
    if (words.empty()) return {};
    const std::size_t first = static_cast<std::size_t>(words.front().data() - text.data());
    const std::size_t last =
        static_cast<std::size_t>(words.back().data() - text.data()) + words.back().size();
    return text.substr(first, last - first);
}

}  // namespace

bool is_alphanumeric(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    const auto category = U_GET_GC_MASK(static_cast<UChar32>(c));
    return u_isUAlphabetic(static_cast<UChar32>(c)) || (category & U_GC_N_MASK) != 0;
}

std::string normalize_search_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte));
            ++pos;
        } else {
            append_lower(out, base::utf8::next(text, pos));
        }
    }
    return out;
}

std::optional<std::uint32_t> search_match_score(std::string_view query, std::string_view label,
                                                std::string_view text) {
    const std::string q = normalize_search_text(query);
    const auto words = words_split_at_space(q);
    if (words.empty()) return std::nullopt;
    const std::string l = normalize_search_text(label);
    std::optional<std::string> t;  // normalised only when a word needs it
    std::uint32_t score = 0;
    for (std::string_view word : words) {
        if (begins_a_word(l, word)) {
            score += 3;
        } else if (l.find(word) != std::string::npos) {
            score += 2;
        } else {
            if (!t) t = normalize_search_text(text);
            if (t->find(word) == std::string::npos) return std::nullopt;
            score += 1;
        }
    }
    if (l.starts_with(normalize_search_text(trim_space(query)))) score += 2;
    return score;
}

}  // namespace shell
