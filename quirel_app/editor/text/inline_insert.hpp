#pragma once

#include <optional>
#include <string>

#include "gui/window.hpp"
#include "layout/model/story.hpp"
#include "layout/model/text_variable.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::text {

// Replaces the selection by a paragraph break; the new paragraph starts in the next column, frame or page.
void type_paragraph_break(Editor& editor, layout::model::ParaStart start, gui::Window& window,
                          EditorContext& cx);

// Puts the object run at the position, in the format of the run before it; the position after it, or
// none when the position is not in a paragraph.
std::optional<layout::model::TextPos> insert_object_run(layout::model::Story& story, layout::model::TextPos at,
                                                        layout::model::Run run);

// Replaces the selection by an inline object run, formatted as the text before it.
void insert_inline_at_caret(Editor& editor, layout::model::Run run, gui::Window& window, EditorContext& cx);

// Replaces the selection by a reference to the variable, defining it first when the document has none of
// that name.
void insert_text_variable(Editor& editor, const std::string& name, layout::model::TextVariable definition,
                          gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::text
