#include "quirel_app/editor/extras/export_book_start.hpp"

#include <utility>

#include "texts/areas/document.hpp"
#include "texts/areas/export.hpp"
#include "texts/areas/sheets_export.hpp"
#include "texts/lookup.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::extras {

void start_book_export(Editor&, std::vector<std::filesystem::path> chapters, bool run_on,
                       BookExportFinished finished, gui::Window& window, EditorContext& cx) {
    const auto& document_texts = texts::current_texts<texts::DocumentTexts>();
    const auto& export_texts = texts::current_texts<texts::ExportTexts>();
    if (chapters.empty()) {
        ui::show_toast({.message = std::string(export_texts.book_no_chapters), .sticky = true}, cx.app());
        return;
    }
    const std::filesystem::path& first = chapters.front();
    const std::filesystem::path folder = first.has_filename() ? first.parent_path() : std::filesystem::path();
    gui_kit::SavePanelOptions options(
        folder, std::string(export_texts.book_word) + ".pdf",
        std::string(document_texts.save_replace_question), "pdf",
        std::string(texts::current_texts<texts::SheetsExportTexts>().book_sheet_title));
    auto panel = gui_kit::prompt_for_new_path(cx.app(), window.id(), std::move(options));
    BookExportInput input{std::move(chapters), {}, run_on};
    book_export_task<Editor>(cx.app(), window.id(), cx.weak_entity(), std::move(panel), std::move(input),
                             std::move(finished));
}

}  // namespace quirel_app::editor::extras
