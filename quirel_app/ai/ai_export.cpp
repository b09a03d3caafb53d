#include "quirel_app/ai/ai_export.hpp"

#include <fmt/format.h>

#include "gui_kit/panels.hpp"
#include "layout/scene/export_job_context.hpp"
#include "platform/documents_dir.hpp"
#include "quirel_app/editor/export/export_paths.hpp"
#include "quirel_app/editor/export/export_task.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::ai {

namespace {

using ai_bridge::ToolError;
using ai_bridge::ToolErrorCode;
using editor::ExportKind;
using editor::ExportOutcome;

gui_kit::SavePanelOptions export_panel_options(const editor::DocumentTab& tab) {
    const auto& file = tab.session.file_path;
    std::filesystem::path folder =
        file && file->has_parent_path() ? file->parent_path() : platform::documents_dir();
    std::string stem = editor::path_stem(tab.session.display_name);
    if (stem.empty()) stem = std::string(texts::current_texts<texts::Catalogue>().untitled);
    return gui_kit::SavePanelOptions(std::move(folder), stem + ".pdf", {}, "pdf");
}

void answer_export(editor::Editor&, ExportOutcome outcome, ExportKind, editor::OptionalPendingCall call,
                   gui::Window&, editor::EditorContext&) {
    if (!call) return;
    if (const auto* written = std::get_if<editor::ExportWritten>(&outcome)) {
        const std::string name =
            written->paths.empty() ? std::string() : written->paths.front().filename().string();
        shell::ai::answer_pending_call(
            *call, ai_bridge::ToolOutput{
                       fmt::format("Exported {} file(s), the first is \"{}\".", written->paths.size(), name),
                       std::nullopt, std::nullopt});
        return;
    }
    std::string message =
        std::holds_alternative<editor::NoCmykProfile>(outcome)
            ? std::string(
                  texts::texts_of<texts::Catalogue>(texts::Language::English).export_needs_cmyk_profile)
            : fmt::format("The export failed: {}", std::get<editor::ExportFailed>(outcome).message);
    shell::ai::answer_pending_call(*call,
                                   std::unexpected(ToolError{ToolErrorCode::failed, std::move(message)}));
}

}  // namespace

void start_ai_export(ExportPreset preset, const shell::ai::PendingCall& call, editor::Editor& editor,
                     gui::Window& window, editor::EditorContext& cx) {
    editor::DocumentTab* tab = editor.current();
    const doc_format::DocumentState* state = editor::current_step_document(editor);
    if (!tab || !state) return;
    editor::ExportInput input;
    input.document = layout::model::clone_document(state->layout);
    input.frames =
        layout::scene::export_job_context(*tab->text_context.layout, tab->text_context.name, input.document);
    input.request.resolution = 150;
    input.request.bleed = preset == ExportPreset::print_shop;
    input.request.marks = preset == ExportPreset::print_shop;
    input.request.kind = static_cast<ExportKind>(preset);
    auto panel = gui_kit::prompt_for_new_path(cx.app(), window.id(), export_panel_options(*tab));
    editor::export_task<editor::Editor>(cx.app(), window.id(), cx.weak_entity(), std::move(panel),
                                        std::move(input), editor::OptionalPendingCall(call), answer_export);
}

}  // namespace quirel_app::ai
