#include "docimport/paragraph_edits.hpp"

#include <algorithm>
#include <array>

#include "base/utf8.hpp"
#include "docimport/unicode_space.hpp"

namespace docimport {
namespace {

constexpr std::array<char32_t, 11> kTypedBullets = {U'*',   U'-',   0x00B7, 0x2013, 0x2022, 0x2023,
                                                    0x2043, 0x25AA, 0x25AB, 0x25E6, 0xF0B7};

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

bool is_ascii_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

struct TypedMarker {
    std::string marker;
    std::size_t consumed_end = 0;  // byte offset in the joined text after the marker's characters
};

std::optional<TypedMarker> read_typed_marker(std::string_view text, std::size_t start) {
    if (start >= text.size()) return std::nullopt;
    std::size_t after = start;
    const char32_t first = base::utf8::next(text, after);
    if (std::find(kTypedBullets.begin(), kTypedBullets.end(), first) != kTypedBullets.end()) {
        if (after >= text.size() || !is_blank(text[after])) return std::nullopt;
        // A bullet glyph shows as typed; a star, a hyphen and a symbol font's private bullet as a bullet.
        const bool shown = first != U'*' && first != U'-' && first != 0xF0B7;
        return TypedMarker{shown ? std::string(text.substr(start, after - start)) : "\u2022", after};
    }
    if (!is_ascii_alnum(text[start])) return std::nullopt;
    std::size_t end = start;
    while (end < text.size() && is_ascii_alnum(text[end])) ++end;
    if (end - start > 3) return std::nullopt;
    const std::string_view word = text.substr(start, end - start);
    if (end + 1 < text.size() && (text[end] == '.' || text[end] == ')') && text[end + 1] == '\t') {
        return TypedMarker{std::string(word) + text[end], end + 1};
    }
    const bool digits = std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits && end < text.size() && text[end] == '\t') return TypedMarker{std::string(word) + ".", end};
    return std::nullopt;
}

}  // namespace

void drop_text_prefix(ImportParagraph& paragraph, std::size_t count) {
    std::size_t dropped_runs = 0;
    for (ImportRun& run : paragraph.runs) {
        if (count == 0) break;
        if (run.text.size() <= count) {
            count -= run.text.size();
            ++dropped_runs;
            continue;
        }
        run.text.erase(0, count);
        count = 0;
    }
    paragraph.runs.erase(paragraph.runs.begin(),
                         paragraph.runs.begin() + static_cast<std::ptrdiff_t>(dropped_runs));
}

void detect_typed_marker(ImportParagraph& paragraph) {
    if (paragraph.marker || paragraph.style != ImportStyle::Body || paragraph.runs.empty()) return;
    const std::string text = paragraph.text();
    std::size_t start = 0;
    while (start < text.size() && is_blank(text[start])) ++start;
    auto typed = read_typed_marker(text, start);
    if (!typed) return;
    std::size_t end = typed->consumed_end;
    while (end < text.size() && is_blank(text[end])) ++end;
    drop_text_prefix(paragraph, end);
    paragraph.marker = std::move(typed->marker);
    paragraph.list_level = 0;
    paragraph.indent = 0;
}

void trim_paragraph(ImportParagraph& paragraph, SpaceTest is_space) {
    auto& runs = paragraph.runs;
    const auto first_visible = std::find_if(runs.begin(), runs.end(), [&](const ImportRun& run) {
        return !is_all_white_space(run.text, is_space);
    });
    runs.erase(runs.begin(), first_visible);
    if (runs.empty()) return;
    runs.front().text = std::string(trim_start_white_space(runs.front().text, is_space));
    while (!runs.empty() && is_all_white_space(runs.back().text, is_space)) runs.pop_back();
    if (!runs.empty()) runs.back().text = std::string(trim_end_white_space(runs.back().text, is_space));
}

}  // namespace docimport
