#pragma once

#include <memory>
#include <optional>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/canvas/canvas_hit.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "text_engine/layout_records.hpp"

namespace quirel_app::editor::canvas_edit {

struct TextHit {
    std::optional<std::uint64_t> template_page;
    layout::model::Id story = 0;
    layout::model::TextPos at;
    PagePlacement placement;
};

// The story position under a document point: the character half nearest the pointer on the nearest line
// of the frame hit, or the end of the story's last paragraph when the frame shows no line.
std::optional<TextHit> text_position_at_point(const HitView& view, double x, double y);

// The character boundary on the line nearest to x: before the first character whose middle is past it,
// else the end of the line's last character.
std::uint64_t composed_offset_at(const text_engine::ComposedLine& line, double x);

// Places the caret at the point, or moves only its head when extending within the same story.
void set_caret_at_point(Editor& editor, const HitView& view, bool extend, double x, double y);
void set_caret_at_point(Editor& editor, bool extend, double x, double y);

// Moves the caret head, and the anchor unless extending; shows the caret.
void set_text_caret(Editor& editor, layout::model::TextPos at, bool extend, EditorContext& cx);

// Selects the whole paragraph of the caret head in the current step; a table block collapses to its start.
void select_paragraph(Editor& editor);

// Removes the caret; the next typing starts a new undo step.
void end_text_editing(Editor& editor, EditorContext& cx);

// A copy of the composed story of the caret's text with the laid-out document it belongs to.
struct FrameLines {
    layout::compose::ComposedStory story;
    std::shared_ptr<const layout::model::Document> document;
};
std::optional<FrameLines> edit_frame_lines(Editor& editor);

}  // namespace quirel_app::editor::canvas_edit
