#include "quirel_app/editor/story_editor/story_editor_edit.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "base/utf8.hpp"
#include "layout/compose/story_queries.hpp"
#include "layout/compose/story_text_model.hpp"
#include "layout/compose/word_chars.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::story_editor {
namespace {

using layout::model::Block;
using layout::model::BlockList;
using layout::model::Para;

// Above this many line pairs between the common first and last lines no match table is built: those
// lines are one hunk.
constexpr std::uint64_t kMaxLinePairs = 4'000'000;
constexpr std::string_view kLineSeparator = "\xE2\x80\xA8";

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::vector<std::string> new_lines(std::string_view text) {
    const std::string lf = replaced(replaced(std::string(text), "\r\n", "\n"), "\r", "\n");
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = lf.find('\n'); at != std::string::npos; at = lf.find('\n', start)) {
        lines.push_back(lf.substr(start, at - start));
        start = at + 1;
    }
    lines.push_back(lf.substr(start));
    return lines;
}

// Matched (old, new) line pairs of a longest common subsequence, then (n, m). The common first and last
// lines always belong to one, so only the lines between them get a match table: an edit of a few lines in
// a long story stays small.
std::vector<std::pair<std::size_t, std::size_t>> matched_lines(const std::vector<std::string>& old_lines,
                                                               const std::vector<std::string>& lines) {
    const std::size_t n_all = old_lines.size();
    const std::size_t m_all = lines.size();
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::size_t first = 0;
    while (first < n_all && first < m_all && old_lines[first] == lines[first]) {
        pairs.emplace_back(first, first);
        ++first;
    }
    std::size_t last = 0;
    while (last < n_all - first && last < m_all - first &&
           old_lines[n_all - 1 - last] == lines[m_all - 1 - last])
        ++last;
    const std::size_t n = n_all - first - last;
    const std::size_t m = m_all - first - last;
    const bool overflows = m != 0 && n > std::numeric_limits<std::uint64_t>::max() / m;
    if (!overflows && static_cast<std::uint64_t>(n) * m <= kMaxLinePairs) {
        const auto old_at = [&](std::size_t i) -> const std::string& { return old_lines[first + i]; };
        const auto new_at = [&](std::size_t j) -> const std::string& { return lines[first + j]; };
        const std::size_t width = m + 1;
        std::vector<std::uint32_t> table((n + 1) * width, 0);
        auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return table[i * width + j]; };
        for (std::size_t i = n; i-- > 0;)
            for (std::size_t j = m; j-- > 0;)
                at(i, j) =
                    old_at(i) == new_at(j) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < n && j < m) {
            if (old_at(i) == new_at(j)) {
                pairs.emplace_back(first + i++, first + j++);
            } else if (at(i + 1, j) < at(i, j + 1)) {
                ++j;
            } else {
                ++i;
            }
        }
    }
    for (std::size_t k = last; k > 0; --k) pairs.emplace_back(n_all - k, m_all - k);
    pairs.emplace_back(n_all, m_all);
    return pairs;
}

bool is_line_break(char32_t c) {
    return c == '\n' || c == 0x2028;
}

// The characters starting at a and b are equal, or both line breaks.
bool same_char(std::string_view old_text, std::size_t a, std::string_view new_text, std::size_t b) {
    const char32_t x = base::utf8::next(old_text, a);
    const char32_t y = base::utf8::next(new_text, b);
    return x == y || (is_line_break(x) && is_line_break(y));
}

// Edits one paragraph towards one line by its common prefix and suffix, so untouched characters keep
// their runs.
void edit_paragraph(BlockList& blocks, std::size_t index, const std::string& line) {
    const std::string old_text = layout::model::paragraph_text(std::get<Para>(blocks[index]));
    const std::string new_text = replaced(replaced(line, layout::compose::kLineBreakMarker, "\n"),
                                          layout::compose::kObjectMarker, layout::model::kObjectReplacement);
    std::size_t p_old = 0;
    std::size_t p_new = 0;
    while (p_old < old_text.size() && p_new < new_text.size() &&
           same_char(old_text, p_old, new_text, p_new)) {
        base::utf8::next(old_text, p_old);
        base::utf8::next(new_text, p_new);
    }
    if (p_old == old_text.size() && p_new == new_text.size()) return;
    std::size_t e_old = old_text.size();
    std::size_t e_new = new_text.size();
    while (e_old > p_old && e_new > p_new) {
        const std::size_t a = layout::compose::previous_char_start(old_text, e_old);
        const std::size_t b = layout::compose::previous_char_start(new_text, e_new);
        if (!same_char(old_text, a, new_text, b)) break;
        e_old = a;
        e_new = b;
    }
    const layout::model::TextPos at =
        layout::compose::delete_story_range(blocks, {index, p_old}, {index, e_old});
    std::string inserted = new_text.substr(p_new, e_new - p_new);
    inserted = replaced(replaced(std::move(inserted), "\n", layout::compose::kLineBreakMarker),
                        layout::model::kObjectReplacement, layout::compose::kObjectMarker);
    inserted = layout::compose::unmark_story_text(inserted);
    if (at.paragraph >= blocks.size()) return;
    if (Para* para = std::get_if<Para>(&blocks.make_mut(at.paragraph))) {
        layout::model::insert_paragraph_text(*para, at.offset, inserted);
        layout::model::normalize_runs(*para);
    }
}

std::optional<std::string> style_for_inserted(const BlockList& blocks, std::size_t index) {
    if (index > 0)
        if (const Para* before = std::get_if<Para>(&blocks[index - 1])) return before->style;
    if (index < blocks.size())
        if (const Para* at = std::get_if<Para>(&blocks[index])) return at->style;
    return std::nullopt;
}

void apply_hunk(BlockList& blocks, std::pair<std::size_t, std::size_t> old_range,
                std::pair<std::size_t, std::size_t> new_range, const std::vector<std::string>& lines) {
    std::vector<std::size_t> paragraphs;
    for (std::size_t i = old_range.first; i < old_range.second && i < blocks.size(); ++i)
        if (std::holds_alternative<Para>(blocks[i])) paragraphs.push_back(i);
    std::vector<const std::string*> texts;
    for (std::size_t j = new_range.first; j < new_range.second; ++j)
        if (lines[j] != layout::compose::kTableMarker) texts.push_back(&lines[j]);
    const std::size_t paired = std::min(paragraphs.size(), texts.size());
    for (std::size_t k = 0; k < paired; ++k) edit_paragraph(blocks, paragraphs[k], *texts[k]);
    for (std::size_t k = paragraphs.size(); k-- > paired;) {
        if (blocks.size() <= 1) {
            if (Para* last = std::get_if<Para>(&blocks.make_mut(paragraphs[k]))) last->runs.clear();
            continue;
        }
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(paragraphs[k]));
    }
    if (texts.size() <= paragraphs.size()) return;
    std::size_t index = std::min(paragraphs.empty() ? old_range.first : paragraphs.back() + 1, blocks.size());
    const std::optional<std::string> style = style_for_inserted(blocks, index);
    for (std::size_t k = paragraphs.size(); k < texts.size(); ++k)
        blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(index++),
                      layout::model::new_paragraph(style, layout::compose::unmark_story_text(*texts[k])));
}

}  // namespace

bool apply_story_text(BlockList& blocks, std::string_view text) {
    const std::vector<std::string> old_lines = layout::compose::story_blocks_text(blocks);
    const std::vector<std::string> lines = new_lines(text);
    if (old_lines == lines) return false;
    const auto pairs = matched_lines(old_lines, lines);
    std::vector<std::pair<std::pair<std::size_t, std::size_t>, std::pair<std::size_t, std::size_t>>> hunks;
    std::size_t a = 0;
    std::size_t b = 0;
    for (const auto& [i, j] : pairs) {
        if (a < i || b < j) hunks.push_back({{a, i}, {b, j}});
        a = i + 1;
        b = j + 1;
    }
    for (auto hunk = hunks.rbegin(); hunk != hunks.rend(); ++hunk)
        apply_hunk(blocks, hunk->first, hunk->second, lines);
    return true;
}

void apply_story_editor_text(Editor& editor, layout::model::Id story, std::string_view text,
                             gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab) return;
    // The caret in the story would point into the text as it was; it is kept for Undo to put back.
    std::optional<TextCaret> caret;
    if (tab->caret && tab->caret->story == story) {
        caret = std::exchange(tab->caret, std::nullopt);
        editor.marked_range.reset();
        cx.notify();
    }
    story_text_edit(
        editor, window, cx, &texts::UndoTexts::undo_story_editor,
        [&](doc_format::DocumentState& state) {
            if (layout::model::Story* found = layout::model::find_story_mut(state.layout, story))
                apply_story_text(found->blocks, text);
            return EditResult{};
        },
        caret);
}

}  // namespace quirel_app::editor::story_editor
