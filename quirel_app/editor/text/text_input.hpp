#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::text {

// Ranges exchanged with text input count UTF-16 units of the caret story's plain text.
using Utf16Range = std::pair<std::size_t, std::size_t>;

struct SelectedTextRange {
    Utf16Range range;
    bool reversed = false;  // the head lies before the anchor
    friend bool operator==(const SelectedTextRange&, const SelectedTextRange&) = default;
};

struct TextForRange {
    std::string text;
    Utf16Range range;  // what was actually returned
};

std::optional<SelectedTextRange> selected_text_range(const Editor& editor);
std::optional<Utf16Range> marked_text_range(const Editor& editor);
std::optional<TextForRange> text_for_range(const Editor& editor, Utf16Range range);

// Replaces the range (else the marked text, else the selection) and marks what was inserted; a selected
// range within the text puts the caret at its start.
void replace_and_mark_text(Editor& editor, std::optional<Utf16Range> range, std::string_view text,
                           std::optional<Utf16Range> selected, gui::Window& window, EditorContext& cx);

// Called by the canvas element as it paints: while the canvas holds the keyboard focus, typed text and
// input-method compositions go to the editor.
void handle_canvas_input(const gui::Entity<Editor>& editor, gui::Window& window, gui::App& app);

// The composition is confirmed: the text stays, nothing is marked.
void unmark_text(Editor& editor);

// The window rectangle of the range's start, one pixel wide and the caret's height, so the input
// method's window can sit beside it.
std::optional<gui::Bounds> bounds_for_range(Editor& editor, Utf16Range range, gui::App& app);

}  // namespace quirel_app::editor::text
