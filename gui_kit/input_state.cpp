#include "gui_kit/input_state.hpp"

#include <algorithm>

namespace gui_kit {

namespace {
bool continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
bool word_byte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalnum(u) || c == '_';
}
}  // namespace

void TextEdit::set_text(std::string value) {
    text = std::move(value);
    anchor = head = text.size();
}

std::size_t TextEdit::previous_boundary(std::size_t offset) const {
    if (offset == 0) return 0;
    std::size_t at = std::min(offset, text.size()) - 1;
    while (at > 0 && continuation_byte(text[at])) --at;
    return at;
}

std::size_t TextEdit::next_boundary(std::size_t offset) const {
    if (offset >= text.size()) return text.size();
    std::size_t at = offset + 1;
    while (at < text.size() && continuation_byte(text[at])) ++at;
    return at;
}

std::size_t TextEdit::line_start(std::size_t offset) const {
    const auto found = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    if (offset == 0 || found == std::string::npos) return 0;
    return found + 1;
}

std::size_t TextEdit::line_end(std::size_t offset) const {
    const auto found = text.find('\n', offset);
    return found == std::string::npos ? text.size() : found;
}

void TextEdit::replace_selection(std::string_view with) {
    const std::size_t from = start();
    text.replace(from, end() - from, with);
    anchor = head = from + with.size();
}

std::pair<std::size_t, std::size_t> TextEdit::backward_span(bool word) const {
    if (has_selection()) return {start(), end()};
    return {word ? word_start_before(head) : previous_boundary(head), head};
}

std::pair<std::size_t, std::size_t> TextEdit::forward_span(bool word) const {
    if (has_selection()) return {start(), end()};
    return {std::min(head, text.size()), word ? word_end_after(head) : next_boundary(head)};
}

bool TextEdit::take(std::pair<std::size_t, std::size_t> span) {
    if (span.first == span.second) return false;
    anchor = span.first;
    head = span.second;
    replace_selection("");
    return true;
}

bool TextEdit::delete_backward() {
    return take(backward_span());
}

bool TextEdit::delete_word_backward() {
    return take(backward_span(true));
}

bool TextEdit::delete_word_forward() {
    return take(forward_span(true));
}

bool TextEdit::delete_forward() {
    return take(forward_span());
}

void TextEdit::move_to(std::size_t offset, bool select) {
    head = std::min(offset, text.size());
    if (!select) anchor = head;
}

void TextEdit::move_left(bool select) {
    if (has_selection() && !select) {
        move_to(start(), false);
    } else {
        move_to(previous_boundary(head), select);
    }
}

void TextEdit::move_right(bool select) {
    if (has_selection() && !select) {
        move_to(end(), false);
    } else {
        move_to(next_boundary(head), select);
    }
}

std::size_t TextEdit::word_start_before(std::size_t offset) const {
    std::size_t at = std::min(offset, text.size());
    while (at > 0 && !word_byte(text[at - 1])) --at;
    while (at > 0 && word_byte(text[at - 1])) --at;
    return at;
}

std::size_t TextEdit::word_end_after(std::size_t offset) const {
    std::size_t at = std::min(offset, text.size());
    while (at < text.size() && !word_byte(text[at])) ++at;
    while (at < text.size() && word_byte(text[at])) ++at;
    return at;
}

void TextEdit::move_word_left(bool select) {
    move_to(word_start_before(head), select);
}

void TextEdit::move_word_right(bool select) {
    move_to(word_end_after(head), select);
}

void TextEdit::move_line_start(bool select) {
    move_to(line_start(head), select);
}

void TextEdit::move_line_end(bool select) {
    move_to(line_end(head), select);
}

void TextEdit::select_all() {
    anchor = 0;
    head = text.size();
}

void TextEdit::select_word_at(std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t from = offset, to = offset;
    while (from > 0 && word_byte(text[from - 1])) --from;
    while (to < text.size() && word_byte(text[to])) ++to;
    anchor = from;
    head = to;
}

namespace {
// A field's history is short; past this many steps the oldest goes.
constexpr std::size_t kept_steps = 100;
}  // namespace

bool InputState::replace(std::size_t from, std::size_t to, std::string_view with, bool typing) {
    to = std::min(to, edit.text.size());
    from = std::min(from, to);
    const std::string_view removed = std::string_view(edit.text).substr(from, to - from);
    if (removed == with) {
        edit.anchor = edit.head = from + with.size();
        return false;
    }
    if (!unedited_) unedited_ = edit;
    redo_steps_.clear();
    Step* last = undo_steps_.empty() ? nullptr : &undo_steps_.back();
    if (typing && typing_ && last && last->at + last->inserted.size() == from) {
        last->removed += removed;
        last->inserted += with;
    } else {
        if (undo_steps_.size() == kept_steps) undo_steps_.erase(undo_steps_.begin());
        undo_steps_.push_back({from, std::string(removed), std::string(with), edit.anchor, edit.head});
    }
    edit.text.replace(from, to - from, with);
    edit.anchor = edit.head = from + with.size();
    typing_ = typing;
    return true;
}

// Undoing puts the selection back as it was before the step; redoing, as it was when it was undone.
void InputState::take(Step& step, bool back) {
    const std::string& gone = back ? step.inserted : step.removed;
    const std::string& back_in = back ? step.removed : step.inserted;
    if (back) {
        step.anchor_after = edit.anchor;
        step.head_after = edit.head;
    }
    edit.text.replace(step.at, gone.size(), back_in);
    edit.anchor = back ? step.anchor_before : step.anchor_after;
    edit.head = back ? step.head_before : step.head_after;
    marked.clear();
}

bool InputState::undo() {
    typing_ = false;
    if (undo_steps_.empty()) return false;
    take(undo_steps_.back(), true);
    redo_steps_.push_back(std::move(undo_steps_.back()));
    undo_steps_.pop_back();
    return true;
}

bool InputState::redo() {
    typing_ = false;
    if (redo_steps_.empty()) return false;
    take(redo_steps_.back(), false);
    undo_steps_.push_back(std::move(redo_steps_.back()));
    redo_steps_.pop_back();
    return true;
}

bool InputState::revert() {
    if (!unedited_) return false;
    // The caret at the end, as when the text was given: Escape leaves the field.
    edit.set_text(std::move(unedited_->text));
    marked.clear();
    forget_edits();
    return true;
}

void InputState::forget_edits() {
    undo_steps_.clear();
    redo_steps_.clear();
    unedited_.reset();
    typing_ = false;
}

}  // namespace gui_kit
