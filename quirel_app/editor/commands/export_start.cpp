#include "quirel_app/editor/commands/export_start.hpp"

#include <utility>

#include "layout/scene/export_job_context.hpp"
#include "platform/documents_dir.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/export/export_paths.hpp"
#include "texts/areas/document.hpp"
#include "texts/areas/window.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor::commands {

gui_kit::SavePanelOptions export_panel_options(const DocumentTab& tab, ExportKind kind) {
    const auto& file = tab.session.file_path;
    std::filesystem::path folder =
        file && file->has_parent_path() ? file->parent_path() : platform::ready_documents_dir();
    const auto& document_texts = texts::current_texts<texts::DocumentTexts>();
    const auto& window_texts = texts::current_texts<texts::WindowTexts>();
    std::string stem = path_stem(tab.session.display_name);
    if (stem.empty()) stem = std::string(document_texts.untitled);
    const std::string extension(kind_extension(kind));
    return gui_kit::SavePanelOptions(std::move(folder), stem + "." + extension,
                                     std::string(document_texts.save_replace_question), extension,
                                     std::string(window_texts.win_export));
}

void start_export(Editor& editor, ExportRequest request, OptionalPendingCall hook, ExportFinished finished,
                  gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab || !tab->text_context.layout) return;
    ExportInput input;
    input.document = layout::model::clone_document(tab->history().current_state().layout);
    // The document's name and today's date, as its pages show them, not the written file's name.
    input.job = {tab->text_context.name, layout::compose::today_utc()};
    input.frames = layout::scene::export_job_context(*tab->text_context.layout, input.job, input.document);
    input.variables = tab->text_context.layout->variables;
    const ExportKind kind = request.kind;
    input.request = std::move(request);
    auto panel = gui_kit::prompt_for_new_path(cx.app(), window.id(), export_panel_options(*tab, kind));
    export_task<Editor>(cx.app(), window.id(), cx.weak_entity(), std::move(panel), std::move(input),
                        std::move(hook), std::move(finished));
}

}  // namespace quirel_app::editor::commands
