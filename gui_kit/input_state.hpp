#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/app.hpp"
#include "gui/focus.hpp"
#include "gui/geometry.hpp"
#include "gui_kit/wrapped_lines.hpp"

namespace gui_kit {

// What a text input emits.
struct InputEvent {
    enum class Kind : unsigned char { Change, PressEnter, Focus, Blur };
    Kind kind;
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// The text of an input with its selection, as byte offsets on UTF-8 character boundaries. The
// head is where the caret is; anchor == head is a caret without a selection.
struct TextEdit {
    std::string text;
    std::size_t anchor = 0;
    std::size_t head = 0;

    bool has_selection() const { return anchor != head; }
    std::size_t start() const { return std::min(anchor, head); }
    std::size_t end() const { return std::max(anchor, head); }
    std::string_view selected() const { return std::string_view(text).substr(start(), end() - start()); }

    void set_text(std::string value);
    // Replaces the selection (or inserts at the caret) and puts the caret after the new text.
    void replace_selection(std::string_view with);
    // One character back or forward, or the selection when there is one.
    bool delete_backward();
    bool delete_forward();
    // A word back or forward, as the caret steps by words, or the selection when there is one.
    bool delete_word_backward();
    bool delete_word_forward();
    // What those take, [first, second): the selection, else a character or a word; empty when there is
    // nothing to take.
    std::pair<std::size_t, std::size_t> backward_span(bool word = false) const;
    std::pair<std::size_t, std::size_t> forward_span(bool word = false) const;
    void move_to(std::size_t offset, bool select);
    void move_left(bool select);
    void move_right(bool select);
    void move_word_left(bool select);
    void move_word_right(bool select);
    void move_line_start(bool select);
    void move_line_end(bool select);
    void select_all();
    void select_word_at(std::size_t offset);

    std::size_t previous_boundary(std::size_t offset) const;
    std::size_t next_boundary(std::size_t offset) const;
    std::size_t word_start_before(std::size_t offset) const;
    std::size_t word_end_after(std::size_t offset) const;
    std::size_t line_start(std::size_t offset) const;
    std::size_t line_end(std::size_t offset) const;

  private:
    // Deletes [first, second): false when it is empty.
    bool take(std::pair<std::size_t, std::size_t> span);
};

// The state of one text input, kept in an entity by the view that owns the input.
class InputState {
  public:
    explicit InputState(gui::App& app, bool multi_line = false)
        : focus(app.new_focus_handle()), multi_line_(multi_line) {}

    gui::FocusHandle focus;
    TextEdit edit;
    std::string placeholder;
    // An input method's text being composed at the caret, shown marked.
    std::string marked;

    bool multi_line() const { return multi_line_; }
    const std::string& text() const { return edit.text; }
    // Replaces the text without a change event, the caret at its end; the edits before it can no
    // longer be undone.
    void set_text(std::string text) {
        edit.set_text(std::move(text));
        marked.clear();
        forget_edits();
    }

    // Replaces [from, to) of the text with `with`, the caret after it, as a step of the input's own
    // undo; typing that goes on where the last typing ended joins its step. False when the text
    // stayed as it was.
    bool replace(std::size_t from, std::size_t to, std::string_view with, bool typing);
    // Any change that is not typing ends a run of typing.
    void end_typing() { typing_ = false; }
    // False, with nothing changed, when there is no step to take back or redo.
    bool undo();
    bool redo();
    // Takes back all of the input's own typing at once, as Escape does, the caret at the end: false,
    // with nothing changed, when there is none.
    bool revert();
    void forget_edits();
    // Whether the text holds typing of the input's own that it can take back.
    bool edited() const { return !undo_steps_.empty(); }

    // Where the drawn text sat last frame, for mapping pointer positions to offsets.
    std::shared_ptr<gui::Bounds> text_bounds = std::make_shared<gui::Bounds>();
    // The lines as drawn last frame, wrapped again where the text changed.
    std::shared_ptr<WrappedLines> wrapped_lines = std::make_shared<WrappedLines>();
    float scroll_x = 0;
    float scroll_y = 0;  // a multi-line input's, when its lines outnumber its rows
    // The caret and the text's length when the wheel last scrolled a multi-line input: the view stays
    // where the wheel put it until they change, then follows the caret again.
    struct Wheeled {
        std::size_t anchor = 0, head = 0, size = 0;
        friend bool operator==(const Wheeled&, const Wheeled&) = default;
    };
    std::optional<Wheeled> wheeled;
    bool was_focused = false;
    // The preferred x of vertical moves in a multi-line input.
    std::optional<float> goal_x;

  private:
    // What one step changed, so that a step of a book-length text holds its edit, not the text.
    struct Step {
        std::size_t at = 0;
        std::string removed;
        std::string inserted;
        std::size_t anchor_before = 0, head_before = 0;
        std::size_t anchor_after = 0, head_after = 0;  // as it was when the step was undone
    };
    void take(Step& step, bool back);

    bool multi_line_;
    std::vector<Step> undo_steps_;
    std::vector<Step> redo_steps_;
    // The text before the first of the steps, which the oldest steps may no longer hold.
    std::optional<TextEdit> unedited_;
    bool typing_ = false;
};

}  // namespace gui_kit
