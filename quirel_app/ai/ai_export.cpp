#include "quirel_app/ai/ai_export.hpp"

#include "quirel_app/editor/commands/export_results.hpp"
#include "quirel_app/editor/commands/export_start.hpp"

namespace quirel_app::ai {

void start_ai_export(ExportPreset preset, const shell::ai::PendingCall& call, editor::Editor& editor,
                     gui::Window& window, editor::EditorContext& cx) {
    editor::ExportRequest request;
    request.resolution = 150;
    request.bleed = preset == ExportPreset::print_shop;
    request.marks = preset == ExportPreset::print_shop;
    request.kind = static_cast<editor::ExportKind>(preset);
    editor::commands::start_export(editor, std::move(request), editor::OptionalPendingCall(call),
                                   editor::commands::finish_export, window, cx);
}

}  // namespace quirel_app::ai
