#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "gui/window.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/text_format.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/text/align_choice.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"

namespace quirel_app::editor::text {

// The attributes of the text at the caret, for the context bar, the inspector and the style rows.
struct TextAttrs {
    layout::model::Id story = 0;
    std::size_t paragraph = 0;
    std::optional<TargetCell> cell;  // the paragraph is one of this cell's
    std::optional<std::string> paragraph_style;
    layout::model::ResolvedParagraph resolved;
    layout::model::TextFormat character;
    std::string family;
    float size = 12.0f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    AlignChoice alignment = AlignChoice::Left;  // every justified alignment is Justify
};

std::optional<TextAttrs> text_attrs_at_caret(const Editor& editor);

// The paragraphs' span a target covers: the whole story without a range, and a collapsed range's
// paragraph whole.
std::pair<TextPos, TextPos> target_span(const layout::model::BlockList& blocks, const TextTarget& target);

enum class CaseKind : std::uint8_t { Capitals, Lower, Title, Sentence };

// Word start and sentence start, carried across runs and paragraphs.
struct CaseState {
    bool word_start = true;
    bool sentence_start = true;
};

// The text in the kind's case, Unicode's full mapping, the state carried on.
std::string change_text_case(std::string_view text, CaseKind kind, CaseState& state);

void change_case(Editor& editor, CaseKind kind, gui::Window& window, EditorContext& cx);
void apply_char_style(Editor& editor, std::optional<std::string> style, gui::Window& window,
                      EditorContext& cx);
void apply_text_style(Editor& editor, const std::string& style, bool clear, gui::Window& window,
                      EditorContext& cx);
// Clamped to 1..1296 pt.
void set_type_size(Editor& editor, float size, gui::Window& window, EditorContext& cx);
// `choice` is an AlignChoice's byte.
void set_alignment(Editor& editor, std::uint8_t choice, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::text
