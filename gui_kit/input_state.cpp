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

bool TextEdit::delete_backward() {
    if (!has_selection()) {
        if (head == 0) return false;
        anchor = previous_boundary(head);
    }
    replace_selection("");
    return true;
}

bool TextEdit::delete_word_backward() {
    if (!has_selection()) move_word_left(true);
    return delete_backward();
}

bool TextEdit::delete_word_forward() {
    if (!has_selection()) move_word_right(true);
    return delete_forward();
}

bool TextEdit::delete_forward() {
    if (!has_selection()) {
        if (head >= text.size()) return false;
        anchor = next_boundary(head);
    }
    replace_selection("");
    return true;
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

void TextEdit::move_word_left(bool select) {
    std::size_t at = head;
    while (at > 0 && !word_byte(text[at - 1])) --at;
    while (at > 0 && word_byte(text[at - 1])) --at;
    move_to(at, select);
}

void TextEdit::move_word_right(bool select) {
    std::size_t at = head;
    while (at < text.size() && !word_byte(text[at])) ++at;
    while (at < text.size() && word_byte(text[at])) ++at;
    move_to(at, select);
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

void InputState::record_edit(const TextEdit& before, bool typing) {
    if (!unedited_) unedited_ = before;
    redo_steps_.clear();
    if (!(typing && typing_)) {
        if (undo_steps_.size() == kept_steps) undo_steps_.erase(undo_steps_.begin());
        undo_steps_.push_back(before);
    }
    typing_ = typing;
}

bool InputState::undo() {
    typing_ = false;
    if (undo_steps_.empty()) return false;
    redo_steps_.push_back(std::move(edit));
    edit = std::move(undo_steps_.back());
    undo_steps_.pop_back();
    marked.clear();
    return true;
}

bool InputState::redo() {
    typing_ = false;
    if (redo_steps_.empty()) return false;
    undo_steps_.push_back(std::move(edit));
    edit = std::move(redo_steps_.back());
    redo_steps_.pop_back();
    marked.clear();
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
