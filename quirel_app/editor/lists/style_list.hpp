#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/events.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/sheets/style_edits.hpp"

// The Styles tab's paragraph and character style rows and buttons.
namespace quirel_app::editor::lists {

// The edit bodies, on a document.
// A paragraph style id for the name: lower case, each character that is neither a letter nor a digit
// a "-" ("style" when nothing else is left), then "-2", "-3"… until no paragraph or character style
// has it.
std::string new_style_id(std::string_view name, const layout::model::StyleSheet& sheet);
// A new style named `name` from the paragraph's own settings and its first run's, based on the
// paragraph's style; the paragraph takes it and drops its own settings. Nothing for a table block.
void style_from_paragraph(layout::model::Document& document, layout::model::Id story, std::size_t paragraph,
                          const std::string& name);
// The paragraph's style takes the paragraph's own settings and its first run's over its own; the
// paragraph then drops them. Nothing when the paragraph has no style the document knows.
void redefine_paragraph_style(layout::model::Document& document, layout::model::Id story,
                              std::size_t paragraph);
// Deletes the paragraph styles no paragraph uses (table cells count), that are not built in and
// that no style is based on; their paragraphs and dependants go to their parents.
void delete_unused_paragraph_styles(layout::model::Document& document);
// What the paragraph style sheet opens with for the style: its effective format.
sheets::SaveParaStyle para_style_sheet_seed(const layout::model::Document& document,
                                            const layout::model::ParagraphStyle& style);

// The listeners, with the row's style id.
void on_pstyle_row(const std::string& style, const gui::ClickEvent& click, Editor& editor,
                   gui::Window& window, EditorContext& cx);
void on_pstyle_edit(const std::string& style, Editor& editor, gui::Window& window, EditorContext& cx);
void on_cstyle_row(const std::string& style, Editor& editor, gui::Window& window, EditorContext& cx);
void on_cstyle_none(Editor& editor, gui::Window& window, EditorContext& cx);
void on_cstyle_edit(const std::string& style, Editor& editor, gui::Window& window, EditorContext& cx);
void on_cstyle_new(Editor& editor, gui::Window& window, EditorContext& cx);
void on_style_from(Editor& editor, gui::Window& window, EditorContext& cx);
void on_style_redefine(Editor& editor, gui::Window& window, EditorContext& cx);
void on_style_unused(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::lists
