#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::text {

// Cut and the find sheet's Change are steps of their own, never merged into the typing before them:
// merged, one Undo would take back the typing too, and the text they were made from could not be reached.
enum class TypingStep : std::uint8_t { MayMerge, OwnStep };

// Replaces the caret's selection by the text, or the table cell's being typed in; short texts without a
// line feed join the typing step.
void insert_text_at_caret(Editor& editor, std::string_view text, gui::Window& window, EditorContext& cx,
                          TypingStep step = TypingStep::MayMerge);

// Replaces the range from the caret's anchor to its head by the text, as a step of its own.
void insert_text_labeled(Editor& editor, std::optional<TextCaret> caret, std::string_view text,
                         gui::Window& window, EditorContext& cx);

// Drops controls but TAB and LF, and U+007F to U+009F; U+2029 becomes LF; at most 100,000 characters.
std::string clean_typed_text(std::string_view text);

// Replaces a range of story offsets in the caret's story by the text; the story-offset range of what was
// inserted, or none without a caret.
std::optional<std::pair<std::size_t, std::size_t>> replace_story_text(Editor& editor, std::size_t start,
                                                                      std::size_t end, std::string_view text,
                                                                      gui::Window& window, EditorContext& cx);

// The story-offset range text input replaces: the UTF-16 range given, else the marked range, else the
// caret's selection, converted through `offsets`.
std::pair<std::size_t, std::size_t> replacement_range(
    const layout::model::Story& story, const TextCaret& caret,
    std::optional<std::pair<std::size_t, std::size_t>> utf16_range, std::optional<ByteRange> marked,
    StoryOffsets& offsets);

// Text input's replacement of the range chosen as above.
std::optional<std::pair<std::size_t, std::size_t>> edit_caret_story_text(
    Editor& editor, std::optional<std::pair<std::size_t, std::size_t>> utf16_range, std::string_view text,
    gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::text
