#include "quirel_app/editor/extras/export_book_start.hpp"

#include <utility>

#include "texts/catalogue.hpp"
#include "texts/lookup.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::extras {

void start_book_export(Editor&, std::vector<std::filesystem::path> chapters, bool run_on,
                       BookExportFinished finished, gui::Window& window, EditorContext& cx) {
    const texts::Catalogue& text = texts::current_texts<texts::Catalogue>();
    if (chapters.empty()) {
        ui::show_toast({.message = std::string(text.book_no_chapters), .sticky = true}, cx.app());
        return;
    }
    const std::filesystem::path& first = chapters.front();
    const std::filesystem::path folder = first.has_filename() ? first.parent_path() : std::filesystem::path();
    gui_kit::SavePanelOptions options(folder, std::string(text.book_word) + ".pdf",
                                      std::string(text.save_replace_question), "pdf");
    auto panel = gui_kit::prompt_for_new_path(cx.app(), window.id(), std::move(options));
    BookExportInput input{std::move(chapters), {}, run_on};
    book_export_task<Editor>(cx.app(), window.id(), cx.weak_entity(), std::move(panel), std::move(input),
                             std::move(finished));
}

}  // namespace quirel_app::editor::extras
