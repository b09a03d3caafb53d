#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gui/window.hpp"
#include "layout/model/story.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor {

// Changes every paragraph of the text selection (the caret's paragraphs, else the stories of the selected
// text frames), table blocks skipped, and commits one step. True when a step was added.
bool edit_selected_paragraphs(Editor& editor, gui::Window& window, EditorContext& cx, EditLabel label,
                              const std::function<void(layout::model::Para&)>& change);

// The paragraph section's switches and rows; each replaces the whole setting.
void set_bullet_list(Editor& editor, bool on, gui::Window& window, EditorContext& cx);
void set_hyphenation(Editor& editor, bool on, gui::Window& window, EditorContext& cx);
// 0 lines removes the big first letter; `chars` is the letter count the section shows.
void set_drop_cap(Editor& editor, std::uint8_t lines, std::uint8_t chars, gui::Window& window,
                  EditorContext& cx);
void set_grid_alignment(Editor& editor, bool on, gui::Window& window, EditorContext& cx);
void set_keep_with_next(Editor& editor, bool on, gui::Window& window, EditorContext& cx);
void align_paragraphs(Editor& editor, std::uint8_t kind, gui::Window& window, EditorContext& cx);
void open_tab_stops(Editor& editor, gui::Window& window, EditorContext& cx);

// The five length rows of the paragraph section.
enum class ParagraphLength : std::uint8_t { IndentLeft, IndentRight, IndentFirst, SpaceBefore, SpaceAfter };

// Bounded to -2000..2000 pt.
void set_paragraph_length(Editor& editor, ParagraphLength which, double value, gui::Window& window,
                          EditorContext& cx);
// A fixed leading, bounded to 1..2000 pt.
void set_leading(Editor& editor, double value, gui::Window& window, EditorContext& cx);

// What a caret without selected text changes: nothing, or the whole paragraph it stands in.
enum class BareCaret : std::uint8_t { Skip, WholeParagraph };

// Changes the runs inside the selected ranges (an empty paragraph gets one empty run carrying the change).
bool edit_selected_runs(Editor& editor, gui::Window& window, EditorContext& cx, EditLabel label,
                        const std::function<void(const layout::model::Styles&, const layout::model::Para&,
                                                 layout::model::Run&)>& change,
                        BareCaret bare_caret = BareCaret::Skip);

// The field bounds the value before it gets here.
void set_tracking(Editor& editor, float tracking, gui::Window& window, EditorContext& cx);
void set_language(Editor& editor, const std::string& tag, gui::Window& window, EditorContext& cx);
// The family; weight, width and italic stay those the run shows.
void set_font_family(Editor& editor, const std::string& family, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor
