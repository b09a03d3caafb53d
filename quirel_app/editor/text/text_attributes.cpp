#include "quirel_app/editor/text/text_attributes.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>

#include "base/utf8.hpp"
#include "layout/compose/story_text_model.hpp"
#include "layout/compose/word_chars.hpp"
#include "layout/model/story_edit.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"
#include "quirel_app/editor/undo_label.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::text {
namespace {

using layout::model::AlignKind;
using layout::model::Para;
using layout::model::Story;

bool is_case_letter(char32_t c) {
    return (c < 0x80 && ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) || (c >= 0xAA && u_isalpha(c));
}

void append_mapped(std::string& out, char32_t c, bool upper) {
    UChar source[2];
    int32_t length = 0;
    U16_APPEND_UNSAFE(source, length, c);
    UChar mapped[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = upper ? u_strToUpper(mapped, 8, source, length, "", &status)
                            : u_strToLower(mapped, 8, source, length, "", &status);
    if (U_FAILURE(status)) {
        base::utf8::append(out, c);
        return;
    }
    for (int32_t i = 0; i < n;) {
        UChar32 cp;
        U16_NEXT(mapped, i, n, cp);
        base::utf8::append(out, static_cast<char32_t>(cp));
    }
}

// A paragraph's byte range [from, to) that an edit covers.
struct Covered {
    std::size_t block = 0;
    std::size_t from = 0;
    std::size_t to = 0;
};

// A collapsed range covers its paragraph whole.
std::vector<Covered> covered_paragraphs(const layout::model::BlockList& blocks, const TextTarget& target) {
    std::vector<Covered> out;
    if (blocks.empty()) return out;
    const auto [start, end] = target_span(blocks, target);
    for (std::size_t i = start.paragraph; i <= end.paragraph && i < blocks.size(); ++i) {
        const auto* para = std::get_if<Para>(&blocks[i]);
        if (!para) continue;
        const std::size_t length = layout::model::paragraph_text_length(*para);
        const std::size_t from = i == start.paragraph ? std::min(start.offset, length) : 0;
        const std::size_t to = i == end.paragraph ? std::min(end.offset, length) : length;
        out.push_back({i, from, to});
    }
    return out;
}

// Applies `change` to every run in the covered part of every target's paragraphs.
EditResult edit_covered_runs(const Editor& editor, doc_format::DocumentState& state,
                             const std::function<void(Para&)>& empty_paragraph,
                             const std::function<void(layout::model::Run&)>& change, bool skip_empty_cover) {
    for (const TextTarget& target : current_text_selection(editor)) {
        change_target_blocks(state.layout, target, [&](layout::model::BlockList& blocks) {
            for (const Covered& c : covered_paragraphs(blocks, target)) {
                Para& para = std::get<Para>(blocks.make_mut(c.block));
                if (para.runs.empty()) {
                    empty_paragraph(para);
                    continue;
                }
                if (skip_empty_cover && c.from >= c.to) continue;
                const std::size_t first = layout::model::split_run_at(para, c.from);
                const std::size_t last = layout::model::split_run_at(para, c.to);
                for (std::size_t r = first; r < last; ++r) change(para.runs[r]);
                layout::model::normalize_runs(para);
            }
        });
    }
    return {};
}

}  // namespace

std::pair<TextPos, TextPos> target_span(const layout::model::BlockList& blocks, const TextTarget& target) {
    if (!target.range) return {TextPos{0, 0}, layout::compose::story_end_position(blocks)};
    const auto [start, end] = *target.range;
    if (start != end) return {start, end};
    return {TextPos{end.paragraph, 0}, TextPos{end.paragraph, std::string::npos}};
}

std::string change_text_case(std::string_view text, CaseKind kind, CaseState& state) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = base::utf8::next(text, at);
        bool upper = false;
        switch (kind) {
            case CaseKind::Capitals:
                upper = true;
                break;
            case CaseKind::Lower:
                upper = false;
                break;
            case CaseKind::Title:
                upper = state.word_start;
                break;
            case CaseKind::Sentence:
                upper = state.sentence_start && is_case_letter(c);
                break;
        }
        append_mapped(out, c, upper);
        if (is_case_letter(c)) state.sentence_start = false;
        if (c == '.' || c == '!' || c == '?') state.sentence_start = true;
        state.word_start = layout::compose::is_white_space_char(c) || c == '-';
    }
    return out;
}

std::optional<TextAttrs> text_attrs_at_caret(const Editor& editor) {
    if (!editor.current()) return std::nullopt;
    const layout::model::Document& document = view_document(editor)->layout;
    const std::vector<TextTarget> targets = current_text_selection(editor);
    if (targets.empty()) return std::nullopt;
    const TextTarget& target = targets.front();
    std::optional<layout::model::BlockList> cell;
    const layout::model::BlockList* found = target_blocks(document, target, cell);
    if (!found) return std::nullopt;
    const layout::model::BlockList& blocks = *found;
    TextPos at = target.range ? target.range->first : TextPos{0, 0};
    if (at.paragraph >= blocks.size() || !std::holds_alternative<Para>(blocks[at.paragraph])) {
        const auto first = std::find_if(blocks.begin(), blocks.end(),
                                        [](const auto& b) { return std::holds_alternative<Para>(b); });
        if (first == blocks.end()) return std::nullopt;
        at = {static_cast<std::size_t>(first - blocks.begin()), 0};
    }
    const Para& para = std::get<Para>(blocks[at.paragraph]);
    TextAttrs attrs;
    attrs.story = target.story;
    attrs.paragraph = at.paragraph;
    attrs.cell = target.cell;
    attrs.paragraph_style = para.style;
    attrs.resolved = layout::model::resolve_style(document.styles, para);
    // A selection reads its first character, where typing at a caret takes on the text before it: a
    // selected bold word after plain text shows bold, and Bold then turns it off.
    const bool selected = target.range && target.range->first != target.range->second;
    const std::size_t first_character = at.offset < layout::model::paragraph_text_length(para) ? 1 : 0;
    const layout::compose::CharFormat run =
        layout::compose::run_format_at(blocks, {at.paragraph, at.offset + (selected ? first_character : 0)});
    attrs.character = layout::model::resolve_char_format(
        document.styles.sheet.character_styles, attrs.resolved.format.character, run.style, run.props);
    attrs.family = attrs.character.font.family;
    attrs.size = attrs.character.size;
    attrs.bold = attrs.character.font.weight >= 600;
    attrs.italic = attrs.character.font.italic;
    attrs.underline = attrs.character.underline;
    attrs.alignment = std::min(align_choice(attrs.resolved.format.paragraph.align), AlignChoice::Justify);
    return attrs;
}

void change_case(Editor& editor, CaseKind kind, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab || !tab->caret || tab->caret->anchor == tab->caret->head) return;
    const TextCaret caret = *tab->caret;
    object_edit(editor, window, cx, undo_label(&texts::UndoTexts::undo_capitals),
                [&](doc_format::DocumentState& state) {
                    Story* story = layout::model::find_story_mut(state.layout, caret.story);
                    if (!story) return EditResult{};
                    const auto [start, end] = ordered_range(caret);
                    CaseState case_state;
                    for (std::size_t i = start.paragraph; i <= end.paragraph && i < story->blocks.size();
                         ++i) {
                        Para* para = std::get_if<Para>(&story->blocks.make_mut(i));
                        if (!para) continue;
                        const std::size_t length = layout::model::paragraph_text_length(*para);
                        const std::size_t from = i == start.paragraph ? std::min(start.offset, length) : 0;
                        const std::size_t to = i == end.paragraph ? std::min(end.offset, length) : length;
                        const std::size_t first = layout::model::split_run_at(*para, from);
                        const std::size_t last = layout::model::split_run_at(*para, to);
                        for (std::size_t r = first; r < last; ++r)
                            if (!para->runs[r].is_object())
                                para->runs[r].text = change_text_case(para->runs[r].text, kind, case_state);
                        layout::model::normalize_runs(*para);
                    }
                    return EditResult{};
                });
}

void apply_char_style(Editor& editor, std::optional<std::string> style, gui::Window& window,
                      EditorContext& cx) {
    if (current_text_selection(editor).empty()) return;
    object_edit(editor, window, cx, undo_label(&texts::UndoTexts::undo_text_style),
                [&](doc_format::DocumentState& state) {
                    return edit_covered_runs(
                        editor, state,
                        [&](Para& para) {
                            layout::model::Run run;
                            run.style = style;
                            para.runs.push_back(std::move(run));
                        },
                        [&](layout::model::Run& run) {
                            run.style = style;
                            *run.props = layout::model::CharProps{};
                        },
                        false);
                });
}

void set_type_size(Editor& editor, float size, gui::Window& window, EditorContext& cx) {
    if (current_text_selection(editor).empty()) return;
    const float clamped = std::clamp(size, 1.0f, 1296.0f);
    object_edit(editor, window, cx, undo_label(&texts::UndoTexts::undo_type_size),
                [&](doc_format::DocumentState& state) {
                    return edit_covered_runs(
                        editor, state,
                        [&](Para& para) {
                            layout::model::Run run;
                            run.props->size = clamped;
                            para.runs.push_back(std::move(run));
                        },
                        [&](layout::model::Run& run) { run.props->size = clamped; }, true);
                });
}

void apply_text_style(Editor& editor, const std::string& style, bool clear, gui::Window& window,
                      EditorContext& cx) {
    const std::vector<TextTarget> targets = current_text_selection(editor);
    if (targets.empty()) return;
    object_edit(
        editor, window, cx, undo_label(&texts::UndoTexts::undo_text_style),
        [&](doc_format::DocumentState& state) {
            for (const TextTarget& target : targets)
                change_target_blocks(state.layout, target, [&](layout::model::BlockList& blocks) {
                    const auto [first, end] = covered_blocks(blocks, target);
                    layout::model::apply_style_to_blocks(blocks, first, end, style, clear);
                });
            return EditResult{};
        },
        learn_text);
}

void set_alignment(Editor& editor, std::uint8_t choice, gui::Window& window, EditorContext& cx) {
    const std::vector<TextTarget> targets = current_text_selection(editor);
    if (targets.empty()) return;
    const layout::model::Align align = align_of(AlignChoice{choice});
    object_edit(editor, window, cx, undo_label(&texts::UndoTexts::undo_align),
                [&](doc_format::DocumentState& state) {
                    for (const TextTarget& target : targets)
                        change_target_blocks(state.layout, target, [&](layout::model::BlockList& blocks) {
                            const auto [first, end] = covered_blocks(blocks, target);
                            for (std::size_t i = first; i < end; ++i)
                                if (Para* para = std::get_if<Para>(&blocks.make_mut(i)))
                                    para->props->align = align;
                        });
                    return EditResult{};
                });
}

}  // namespace quirel_app::editor::text
