#include "quirel_app/editor/handlers.hpp"

// The commands whose work is still to come: each line goes when its handler is written.

namespace quirel_app::editor {

void on_create_outlines(Editor&, const quirel::CreateOutlines&, gui::Window&, EditorContext&) {}
void on_unthread(Editor&, const quirel::Unthread&, gui::Window&, EditorContext&) {}
void on_text_frame_options(Editor&, const quirel::TextFrameOptions&, gui::Window&, EditorContext&) {}
void on_autoflow(Editor&, const quirel::Autoflow&, gui::Window&, EditorContext&) {}
void on_insert_table(Editor&, const quirel::InsertTable&, gui::Window&, EditorContext&) {}
void on_insert_toc(Editor&, const quirel::InsertToc&, gui::Window&, EditorContext&) {}
void on_table_options(Editor&, const quirel::TableOptions&, gui::Window&, EditorContext&) {}
void on_text_to_table(Editor&, const quirel::TextToTable&, gui::Window&, EditorContext&) {}
void on_bold(Editor&, const quirel::Bold&, gui::Window&, EditorContext&) {}
void on_italic(Editor&, const quirel::Italic&, gui::Window&, EditorContext&) {}
void on_underline(Editor&, const quirel::Underline&, gui::Window&, EditorContext&) {}
void on_story_editor(Editor&, const quirel::StoryEditor&, gui::Window&, EditorContext&) {}
void on_para_extras(Editor&, const quirel::ParaExtras&, gui::Window&, EditorContext&) {}
void on_auto_styles(Editor&, const quirel::AutoStyles&, gui::Window&, EditorContext&) {}
void on_insert_anchor(Editor&, const quirel::InsertAnchor&, gui::Window&, EditorContext&) {}
void on_edit_footnote(Editor&, const quirel::EditFootnote&, gui::Window&, EditorContext&) {}
void on_paste_into_text(Editor&, const quirel::PasteIntoText&, gui::Window&, EditorContext&) {}
void on_picture_in_text(Editor&, const quirel::PictureInText&, gui::Window&, EditorContext&) {}
void on_insert_index_entry(Editor&, const quirel::InsertIndexEntry&, gui::Window&, EditorContext&) {}
void on_generate_index(Editor&, const quirel::GenerateIndex&, gui::Window&, EditorContext&) {}
void on_insert_cross_ref(Editor&, const quirel::InsertCrossRef&, gui::Window&, EditorContext&) {}
void on_insert_footnote(Editor&, const quirel::InsertFootnote&, gui::Window&, EditorContext&) {}
void on_release_object(Editor&, const quirel::ReleaseObject&, gui::Window&, EditorContext&) {}
void on_insert_link(Editor&, const quirel::InsertLink&, gui::Window&, EditorContext&) {}
void on_tab_stops(Editor&, const quirel::TabStops&, gui::Window&, EditorContext&) {}
void on_special_characters(Editor&, const quirel::SpecialCharacters&, gui::Window&, EditorContext&) {}
void on_placeholder(Editor&, const quirel::Placeholder&, gui::Window&, EditorContext&) {}

}  // namespace quirel_app::editor
