#include "gui_kit/panels.hpp"
#include "quirel_app/document/file_kind.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/saving/chosen_files.hpp"
#include "quirel_app/editor/saving/revert.hpp"
#include "quirel_app/editor/saving/saving.hpp"
#include "quirel_app/editor/tasks/open_panel_tasks.hpp"
#include "quirel_app/editor/tasks/save_tasks.hpp"
#include "texts/areas/commands.hpp"
#include "texts/areas/window.hpp"
#include "texts/lookup.hpp"
#include "texts/ui_common_catalogue.hpp"

namespace quirel_app::editor {
namespace {

void save_current(Editor& editor, bool save_as, gui::Window& window, EditorContext& cx) {
    if (const DocumentTab* tab = editor.current())
        save_document(editor, tab->serial(), save_as, {}, window, cx);
}

}  // namespace

void on_new_document(Editor& editor, const quirel::NewDocument&, gui::Window& window, EditorContext& cx) {
    if (editor.services && editor.services->open_new_document_window)
        editor.services->open_new_document_window(editor, 0, window, cx);
}

void on_open(Editor&, const quirel::Open&, gui::Window& window, EditorContext& cx) {
    const auto& t = texts::current_texts<texts::WindowTexts>();
    auto panel = gui_kit::prompt_for_paths(
        cx.app(), window.id(),
        gui_kit::OpenPanelOptions(true, false, true, std::nullopt, {}, gui_kit::panel_title(t.win_menu_open),
                                  document::openable_extensions()));
    tasks::open_files_task<Editor>(cx.app(), window.id(), cx.weak_entity(), std::move(panel),
                                   [](Editor& e, tasks::Paths paths, gui::Window& w, EditorContext& ecx) {
                                       open_chosen_files(e, paths, w, ecx);
                                   });
}

void on_save(Editor& editor, const quirel::Save&, gui::Window& window, EditorContext& cx) {
    save_current(editor, false, window, cx);
}

void on_save_as(Editor& editor, const quirel::SaveAs&, gui::Window& window, EditorContext& cx) {
    save_current(editor, true, window, cx);
}

void on_save_copy(Editor& editor, const quirel::SaveCopy&, gui::Window& window, EditorContext& cx) {
    if (const DocumentTab* tab = editor.current()) save_copy(editor, tab->serial(), window, cx);
}

void on_revert(Editor& editor, const quirel::Revert&, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab || !tab->session.file_path || tab->session.imported) return;
    const auto& text = texts::current_texts<texts::CommandsTexts>();
    gui_kit::PromptOptions options(
        gui_kit::PromptLevel::Warning, std::string(text.cmd_revert_question),
        std::string(text.cmd_revert_detail),
        {gui_kit::PromptButton(gui_kit::PromptButton::Kind::Ok, std::string(text.cmd_revert_go_back)),
         gui_kit::PromptButton(gui_kit::PromptButton::Kind::Cancel,
                               std::string(texts::current_texts<texts::UiCommonCatalogue>().cancel))});
    auto answer = gui_kit::prompt(cx.app(), window.id(), std::move(options));
    tasks::revert_task<Editor>(
        cx.app(), cx.weak_entity(), std::move(answer), tab->serial(), *tab->session.file_path,
        [](Editor& e, std::uint32_t serial, const std::filesystem::path& path, EditorContext& ecx) {
            if (gui::Window* w = ecx.app().window(e.window)) finish_revert(e, serial, path, *w, ecx);
        });
}

void on_place(Editor& editor, const quirel::Place&, gui::Window& window, EditorContext& cx) {
    if (editor.services && editor.services->ask_place_files)
        editor.services->ask_place_files(editor, window, cx);
}

}  // namespace quirel_app::editor
