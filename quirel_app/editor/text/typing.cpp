#include "quirel_app/editor/text/typing.hpp"

#include <algorithm>

#include "base/part_times.hpp"
#include "base/utf8.hpp"
#include "layout/compose/story_text_model.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"
#include "quirel_app/editor/text/cell_typing.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::text {
namespace {

using layout::model::Story;

constexpr std::size_t kMaxTypedCharacters = 100'000;

// Fewer than three characters and no line feed: a keystroke's worth.
bool may_merge(std::string_view text) {
    if (text.find('\n') != std::string_view::npos) return false;
    std::size_t characters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80 && ++characters >= 3) return false;
    return true;
}

TextPos insert_into(const doc_format::DocumentState& state, Story& story, TextPos at, std::string_view text) {
    return layout::model::insert_story_text(state.layout.styles.sheet.paragraph_styles, story.blocks, at,
                                            text);
}

}  // namespace

void insert_text_at_caret(Editor& editor, std::string_view text, gui::Window& window, EditorContext& cx,
                          TypingStep step) {
    const std::string owned(text);
    const CaretCommit commit =
        step == TypingStep::MayMerge && may_merge(owned) ? CaretCommit::MergeTyping : CaretCommit::NewStep;
    const DocumentTab* tab = editor.current();
    if (tab && !tab->caret && typing_in_cell(*tab)) {
        if (commit == CaretCommit::MergeTyping)
            type_in_cell(editor, owned, window, cx);
        else
            paste_in_cell(editor, owned, window, cx);
        return;
    }
    if (!tab || !tab->caret) return;
    const doc_format::DocumentState& state = tab->history().current_state();
    caret_edit(editor, window, cx, &texts::UndoTexts::undo_typing, commit,
               [&](Story& story, TextPos at) { return insert_into(state, story, at, owned); });
}

void insert_text_labeled(Editor& editor, std::optional<TextCaret> caret, std::string_view text,
                         gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab) return;
    tab->caret = caret;
    if (!tab->caret) return;
    // The anchor is the start: a head before it deletes nothing.
    if (text_pos_less(tab->caret->head, tab->caret->anchor)) tab->caret->head = tab->caret->anchor;
    const std::string owned(text);
    const doc_format::DocumentState& state = tab->history().current_state();
    caret_edit(editor, window, cx, &texts::UndoTexts::undo_spelling_fix, CaretCommit::NewStep,
               [&](Story& story, TextPos at) { return insert_into(state, story, at, owned); });
}

std::string clean_typed_text(std::string_view text) {
    std::string clean;
    clean.reserve(std::min(text.size(), kMaxTypedCharacters * 4));
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size() && characters < kMaxTypedCharacters;) {
        const std::size_t from = at;
        const char32_t c = base::utf8::next(text, at);
        const std::string_view bytes = text.substr(from, at - from);
        if ((c < 0x20 && c != '\t' && c != '\n') || (c >= 0x7F && c <= 0x9F)) continue;
        ++characters;
        if (c == 0x2029)
            clean += '\n';
        else
            clean += bytes;
    }
    return clean;
}

std::optional<std::pair<std::size_t, std::size_t>> replace_story_text(Editor& editor, std::size_t start,
                                                                      std::size_t end, std::string_view text,
                                                                      gui::Window& window,
                                                                      EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab || !tab->caret) return std::nullopt;
    const std::string clean = clean_typed_text(text);
    const doc_format::DocumentState& state = tab->history().current_state();
    const Story* story = layout::model::find_story(state.layout, tab->caret->story);
    std::optional<TextPos> first;
    if (story) {
        // Each conversion walks the story up to its offset: a collapsed range converts once.
        const TextPos from = editor.story_offsets.locate(story->blocks, std::min(start, end));
        first = from;
        const TextPos to =
            start == end ? from : editor.story_offsets.locate(story->blocks, std::max(start, end));
        // The caret's own selection keeps its direction, as Undo puts it back.
        if (ordered_range(*tab->caret) != std::pair(from, to)) {
            tab->caret->anchor = from;
            tab->caret->head = to;
        }
        const CaretCommit commit =
            clean.find('\n') == std::string::npos ? CaretCommit::MergeTyping : CaretCommit::NewStep;
        caret_edit(editor, window, cx, &texts::UndoTexts::undo_typing, commit,
                   [&](Story& s, TextPos at) { return insert_into(state, s, at, clean); });
    }
    tab = editor.current();
    if (!tab || !tab->caret) return std::nullopt;
    editor.caret_shown = true;
    const Story* now = layout::model::find_story(tab->history().current_state().layout, tab->caret->story);
    if (!now) return std::nullopt;
    const TextPos head = tab->caret->head;
    const TextPos begin = first && text_pos_less(*first, head) ? *first : head;
    return std::pair(editor.story_offsets.offset_of(now->blocks, begin),
                     editor.story_offsets.offset_of(now->blocks, head));
}

std::pair<std::size_t, std::size_t> replacement_range(
    const Story& story, const TextCaret& caret,
    std::optional<std::pair<std::size_t, std::size_t>> utf16_range, std::optional<ByteRange> marked,
    StoryOffsets& offsets) {
    if (utf16_range) {
        const std::string plain = layout::compose::story_plain_text(story.blocks);
        return {byte_offset_of_utf16(plain, utf16_range->first),
                byte_offset_of_utf16(plain, utf16_range->second)};
    }
    if (marked) return {marked->start, marked->end};
    const auto [from, to] = ordered_range(caret);
    const std::size_t start = offsets.offset_of(story.blocks, from);
    return {start, from == to ? start : offsets.offset_of(story.blocks, to)};
}

std::optional<std::pair<std::size_t, std::size_t>> edit_caret_story_text(
    Editor& editor, std::optional<std::pair<std::size_t, std::size_t>> utf16_range, std::string_view text,
    gui::Window& window, EditorContext& cx) {
    const base::PartTimer timer(base::TimedPart::edit);
    const Story* story = caret_story_in_view(editor);
    if (!story) return std::nullopt;
    const std::optional<ByteRange> marked = std::exchange(editor.marked_range, std::nullopt);
    const auto range =
        replacement_range(*story, *editor.current()->caret, utf16_range, marked, editor.story_offsets);
    return replace_story_text(editor, range.first, range.second, text, window, cx);
}

}  // namespace quirel_app::editor::text
