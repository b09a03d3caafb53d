#include <algorithm>
#include <string>

#include "base/log.hpp"
#include "doc_format/content.hpp"
#include "layout/scene/export_job_context.hpp"
#include "platform/documents_dir.hpp"
#include "quirel_app/editor/commands/export_results.hpp"
#include "quirel_app/editor/commands/export_start.hpp"
#include "quirel_app/editor/export/package_task.hpp"
#include "quirel_app/editor/handlers/document_sheets.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/handlers/output_reports.hpp"
#include "quirel_app/editor/ink_plates/ink_sheet.hpp"
#include "quirel_app/editor/look/plates.hpp"
#include "quirel_app/editor/look/screen_colours.hpp"
#include "quirel_app/editor/saving/saving.hpp"
#include "quirel_app/editor/tasks/print_tasks.hpp"
#include "texts/areas/document.hpp"
#include "texts/areas/export.hpp"
#include "texts/areas/window.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor {
namespace {

void export_preset(Editor& editor, ExportKind kind, gui::Window& window, EditorContext& cx) {
    if (!editor.current()) return;
    ExportRequest request;
    request.bleed = kind == ExportKind::print_shop;
    request.marks = kind == ExportKind::print_shop;
    request.kind = kind;
    commands::start_export(editor, std::move(request), std::nullopt, commands::finish_export, window, cx);
}

// A copy of the current step with its composition for export; none before the tab has its fonts.
struct ComposedCopy {
    layout::model::Document document;
    std::vector<layout::compose::ComposedStory> frames;
};

std::optional<ComposedCopy> composed_copy(DocumentTab& tab) {
    if (!tab.text_context.layout) return std::nullopt;
    ComposedCopy copy{layout::model::clone_document(tab.history().current_state().layout), {}};
    copy.frames =
        layout::scene::export_job_context(*tab.text_context.layout, tab.text_context.name, copy.document);
    return copy;
}

}  // namespace

void on_export_pdf(Editor& editor, const quirel::ExportPdf&, gui::Window& window, EditorContext& cx) {
    export_preset(editor, ExportKind::print_shop, window, cx);
}

void on_export_pdf_home(Editor& editor, const quirel::ExportPdfHome&, gui::Window& window,
                        EditorContext& cx) {
    export_preset(editor, ExportKind::home, window, cx);
}

void on_export(Editor& editor, const quirel::Export&, gui::Window& window, EditorContext& cx) {
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!state) return;
    sheets::ExportSheet sheet;
    sheet.editor = cx.weak_entity();
    sheet.fields.to = static_cast<double>(state->layout.pages.size());
    open_sheet(editor, std::move(sheet), sheets::export_sheet_width, window, cx.app());
}

void on_export_book(Editor& editor, const quirel::ExportBook&, gui::Window& window, EditorContext& cx) {
    extras::BookSheet sheet;
    sheet.editor = cx.weak_entity();
    if (const DocumentTab* tab = editor.current(); tab && tab->session.file_path)
        sheet.fields.documents.push_back(*tab->session.file_path);
    open_sheet(editor, std::move(sheet), extras::book_sheet_width, window, cx.app());
}

void on_print(Editor& editor, const quirel::Print&, gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab) return;
    auto copy = composed_copy(*tab);
    if (!copy) return;
    tasks::PrintCopyInputs inputs{std::move(copy->document), std::move(copy->frames), name_stem(*tab)};
    tasks::print_task<Editor>(cx.app(), window.id(), cx.weak_entity(), std::move(inputs), hand_print_copy);
}

void on_package(Editor& editor, const quirel::Package&, gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab) return;
    auto copy = composed_copy(*tab);
    auto content = doc_format::write_content(tab->history().current_state(), tab->session.package);
    if (!copy || !content) return;
    const std::string stem = name_stem(*tab);
    const auto& file = tab->session.file_path;
    const auto& document_texts = texts::current_texts<texts::DocumentTexts>();
    const auto& export_texts = texts::current_texts<texts::ExportTexts>();
    gui_kit::SavePanelOptions options(
        file && file->has_parent_path() ? file->parent_path() : platform::ready_documents_dir(),
        texts::fill_placeholders(export_texts.package_suggested_name, {{"name", stem}}),
        std::string(document_texts.save_replace_question), std::string(),
        gui_kit::panel_title(texts::current_texts<texts::WindowTexts>().win_menu_package));
    extras::PackageInput input;
    input.content = std::move(*content);
    input.document = std::move(copy->document);
    input.frames = std::move(copy->frames);
    input.stem = stem;
    auto panel = gui_kit::prompt_for_new_path(cx.app(), window.id(), std::move(options));
    extras::package_task<Editor>(cx.app(), window.id(), cx.weak_entity(), std::move(panel), std::move(input),
                                 commands::finish_package);
}

void on_ink_plates(Editor& editor, const quirel::InkPlates&, gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab) return;
    const StepLayout& laid_out = editor.transient ? editor.transient->layout : current_layout(*tab);
    if (tab->current_page >= laid_out.page_scenes.size() || !laid_out.document) return;
    ink_plates::InkSheet sheet;
    sheet.plates = ink_plate_list(*laid_out.document);
    sheet.snapshot = laid_out.page_scenes[tab->current_page]->scene();
    auto entity = open_sheet(editor, std::move(sheet), ink_sheet_width, window, cx.app());
    entity.update(cx.app(), [](ink_plates::InkSheet& s, gui::Context<ink_plates::InkSheet>& scx) {
        ink_plates::spawn_plate_preview(s, scx);
    });
}

std::vector<ink_plates::LabelledPlate> ink_plate_list(const layout::model::Document& document) {
    const auto& text = texts::current_texts<texts::ExportTexts>();
    std::vector<ink_plates::LabelledPlate> plates = {
        {std::string(text.plates_all_inks), AllInks{}},     {std::string(text.plate_cyan), ProcessPlate{0}},
        {std::string(text.plate_magenta), ProcessPlate{1}}, {std::string(text.plate_yellow), ProcessPlate{2}},
        {std::string(text.plate_black), ProcessPlate{3}},
    };
    std::vector<std::string> spots;
    InkNames names = collect_ink_names(document);
    while (auto name = names.next()) spots.push_back(std::move(*name));
    std::sort(spots.begin(), spots.end());
    spots.erase(std::unique(spots.begin(), spots.end()), spots.end());
    if (spots.size() > most_spot_plates) spots.resize(most_spot_plates);
    for (std::string& spot : spots) plates.push_back({spot, SpotPlate{spot}});
    return plates;
}

}  // namespace quirel_app::editor
