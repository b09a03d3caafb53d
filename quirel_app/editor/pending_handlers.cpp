#include "quirel_app/editor/handlers.hpp"

// The commands whose work is still to come: each line goes when its handler is written.

namespace quirel_app::editor {

void on_export_pdf(Editor&, const quirel::ExportPdf&, gui::Window&, EditorContext&) {}
void on_data_merge(Editor&, const quirel::DataMerge&, gui::Window&, EditorContext&) {}
void on_export_book(Editor&, const quirel::ExportBook&, gui::Window&, EditorContext&) {}
void on_export_pdf_home(Editor&, const quirel::ExportPdfHome&, gui::Window&, EditorContext&) {}
void on_document_setup(Editor&, const quirel::DocumentSetup&, gui::Window&, EditorContext&) {}
void on_file_info(Editor&, const quirel::FileInfo&, gui::Window&, EditorContext&) {}
void on_package(Editor&, const quirel::Package&, gui::Window&, EditorContext&) {}
void on_find_change(Editor&, const quirel::FindChange&, gui::Window&, EditorContext&) {}
void on_check_spelling(Editor&, const quirel::CheckSpelling&, gui::Window&, EditorContext&) {}
void on_show_shortcuts(Editor&, const quirel::ShowShortcuts&, gui::Window&, EditorContext&) {}
void on_insert_pages(Editor&, const quirel::InsertPages&, gui::Window&, EditorContext&) {}
void on_add_page(Editor&, const quirel::AddPage&, gui::Window&, EditorContext&) {}
void on_new_document(Editor&, const quirel::NewDocument&, gui::Window&, EditorContext&) {}
void on_apply_template(Editor&, const quirel::ApplyTemplate&, gui::Window&, EditorContext&) {}
void on_command_palette(Editor&, const quirel::CommandPalette&, gui::Window&, EditorContext&) {}
void on_duplicate_page(Editor&, const quirel::DuplicatePage&, gui::Window&, EditorContext&) {}
void on_delete_page(Editor&, const quirel::DeletePage&, gui::Window&, EditorContext&) {}
void on_go_to_page(Editor&, const quirel::GoToPage&, gui::Window&, EditorContext&) {}
void on_new_master(Editor&, const quirel::NewMaster&, gui::Window&, EditorContext&) {}
void on_back_to_pages(Editor&, const quirel::BackToPages&, gui::Window&, EditorContext&) {}
void on_first_page(Editor&, const quirel::FirstPage&, gui::Window&, EditorContext&) {}
void on_prev_page(Editor&, const quirel::PrevPage&, gui::Window&, EditorContext&) {}
void on_next_page(Editor&, const quirel::NextPage&, gui::Window&, EditorContext&) {}
void on_last_page(Editor&, const quirel::LastPage&, gui::Window&, EditorContext&) {}
void on_sections(Editor&, const quirel::Sections&, gui::Window&, EditorContext&) {}
void on_override_template(Editor&, const quirel::OverrideTemplate&, gui::Window&, EditorContext&) {}
void on_save_copy(Editor&, const quirel::SaveCopy&, gui::Window&, EditorContext&) {}
void on_revert(Editor&, const quirel::Revert&, gui::Window&, EditorContext&) {}
void on_place(Editor&, const quirel::Place&, gui::Window&, EditorContext&) {}
void on_export(Editor&, const quirel::Export&, gui::Window&, EditorContext&) {}
void on_add_to_library(Editor&, const quirel::AddToLibrary&, gui::Window&, EditorContext&) {}
void on_open_library(Editor&, const quirel::OpenLibrary&, gui::Window&, EditorContext&) {}
void on_show_start(Editor&, const quirel::ShowStart&, gui::Window&, EditorContext&) {}
void on_grid_options(Editor&, const quirel::GridOptions&, gui::Window&, EditorContext&) {}
void on_ink_plates(Editor&, const quirel::InkPlates&, gui::Window&, EditorContext&) {}
void on_print(Editor&, const quirel::Print&, gui::Window&, EditorContext&) {}
void on_fit_spread(Editor&, const quirel::FitSpread&, gui::Window&, EditorContext&) {}
void on_fit_page(Editor&, const quirel::FitPage&, gui::Window&, EditorContext&) {}
void on_clear_guides(Editor&, const quirel::ClearGuides&, gui::Window&, EditorContext&) {}
void on_toggle_panels(Editor&, const quirel::TogglePanels&, gui::Window&, EditorContext&) {}
void on_toggle_mode(Editor&, const quirel::ToggleMode&, gui::Window&, EditorContext&) {}
void on_open(Editor&, const quirel::Open&, gui::Window&, EditorContext&) {}
void on_toggle_preview(Editor&, const quirel::TogglePreview&, gui::Window&, EditorContext&) {}
void on_save(Editor&, const quirel::Save&, gui::Window&, EditorContext&) {}
void on_save_as(Editor&, const quirel::SaveAs&, gui::Window&, EditorContext&) {}

}  // namespace quirel_app::editor
