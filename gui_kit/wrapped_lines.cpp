#include "gui_kit/wrapped_lines.hpp"

#include <algorithm>
#include <cstring>

namespace gui_kit {

namespace {

// Compared a block at a time: the common part of two book-length texts is found in a fraction of a
// millisecond.
constexpr std::size_t compared_block = 4096;

std::size_t common_prefix(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t at = 0;
    while (at + compared_block <= n && std::memcmp(a.data() + at, b.data() + at, compared_block) == 0)
        at += compared_block;
    while (at < n && a[at] == b[at]) ++at;
    return at;
}

// At most `limit` bytes, so that prefix and suffix do not overlap in the shorter text.
std::size_t common_suffix(std::string_view a, std::string_view b, std::size_t limit) {
    std::size_t at = 0;
    while (at + compared_block <= limit &&
           std::memcmp(a.data() + a.size() - at - compared_block, b.data() + b.size() - at - compared_block,
                       compared_block) == 0)
        at += compared_block;
    while (at < limit && a[a.size() - 1 - at] == b[b.size() - 1 - at]) ++at;
    return at;
}

std::size_t hard_line_count(std::string_view text) {
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

bool same_font(const gui::Font& a, const gui::Font& b) {
    const bool same_families =
        a.families == b.families || (a.families && b.families && *a.families == *b.families);
    return same_families && a.weight == b.weight && a.italic == b.italic;
}

bool same_style(const WrapStyle& a, const WrapStyle& b) {
    return same_font(a.font, b.font) && a.size == b.size && a.room == b.room && a.multi_line == b.multi_line;
}

// One hard line [start, end), wrapped at the style's room.
void wrap_hard_line(std::string_view text, std::size_t start, std::size_t end, const WrapStyle& style,
                    gui::TextSystem& system, std::vector<VisualLine>& out) {
    std::size_t at = start;
    if (style.room > 0 && end > start) {
        const std::string_view hard = text.substr(start, end - start);
        for (const std::size_t next : system.wrap_offsets(hard, style.font, style.size, style.room)) {
            std::size_t shown = start + next;
            while (shown > at && (text[shown - 1] == ' ' || text[shown - 1] == '\t')) --shown;
            out.push_back({at, shown, start + next});
            at = start + next;
        }
    }
    out.push_back({at, end, end + 1});
}

// The lines of the whole hard lines in [from, to), where `to` is a line feed or the text's end.
std::vector<VisualLine> wrap_hard_lines(std::string_view text, std::size_t from, std::size_t to,
                                        const WrapStyle& style, gui::TextSystem& system) {
    std::vector<VisualLine> lines;
    for (std::size_t start = from;;) {
        const std::size_t end = std::min(text.find('\n', start), to);
        wrap_hard_line(text, start, end, style, system, lines);
        if (end >= to) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<VisualLine> wrap_text(std::string_view text, const WrapStyle& style, gui::TextSystem& system) {
    return wrap_hard_lines(text, 0, text.size(), style, system);
}

const std::vector<VisualLine>& WrappedLines::lines(std::string_view text, const WrapStyle& style,
                                                   gui::TextSystem& system) {
    last_wrapped_ = 0;
    if (!style.multi_line) {
        lines_ = {{0, text.size(), text.size() + 1}};
        style_.reset();
        return lines_;
    }
    if (!style_ || !same_style(*style_, style)) {
        style_ = style;
        text_ = std::string(text);
        lines_ = wrap_text(text, style, system);
        last_wrapped_ = hard_line_count(text);
    } else if (text != text_) {
        rewrap_change(text, system);
    }
    return lines_;
}

void WrappedLines::rewrap_change(std::string_view text, gui::TextSystem& system) {
    const std::string_view old = text_;
    const std::size_t prefix = common_prefix(old, text);
    const std::size_t suffix = common_suffix(old, text, std::min(old.size(), text.size()) - prefix);
    // The hard lines the change reached: from the start of the one it begins in to the end of the one
    // it ends in, which the unchanged rest after it has at the same distance from the end.
    const std::size_t from = prefix == 0 ? 0 : old.rfind('\n', prefix - 1) + 1;
    const std::size_t old_to = std::min(old.find('\n', old.size() - suffix), old.size());
    const std::size_t new_to = old_to + text.size() - old.size();
    auto starts_before = [](const VisualLine& line, std::size_t offset) { return line.start < offset; };
    const auto first = std::lower_bound(lines_.begin(), lines_.end(), from, starts_before);
    const auto last = std::lower_bound(first, lines_.end(), old_to + 1, starts_before);
    // Unsigned wrap-around moves the lines after the change back when the text got shorter.
    const std::size_t moved = text.size() - old.size();
    for (auto line = last; line != lines_.end(); ++line) {
        line->start += moved;
        line->end += moved;
        line->next += moved;
    }
    const std::vector<VisualLine> fresh = wrap_hard_lines(text, from, new_to, *style_, system);
    last_wrapped_ = hard_line_count(text.substr(from, new_to - from));
    const auto at = lines_.erase(first, last);
    lines_.insert(at, fresh.begin(), fresh.end());
    text_.replace(prefix, old.size() - suffix - prefix, text.substr(prefix, text.size() - suffix - prefix));
}

std::size_t line_of(const std::vector<VisualLine>& lines, std::size_t offset) {
    const auto after = std::partition_point(lines.begin(), lines.end(),
                                            [&](const VisualLine& l) { return l.next <= offset; });
    return std::min(static_cast<std::size_t>(after - lines.begin()), lines.size() - 1);
}

}  // namespace gui_kit
