#pragma once

#include <optional>
#include <string_view>

#include "ai_bridge/tool_output.hpp"
#include "quirel_app/editor/export/export_job.hpp"
#include "quirel_app/editor/export/export_paths.hpp"
#include "quirel_app/editor/export/panel_job.hpp"
#include "shell/ai/pending_call.hpp"

namespace quirel_app::editor {

inline constexpr std::string_view export_place_not_chosen =
    "The user did not choose where to save the export.";

using OptionalPendingCall = std::optional<shell::ai::PendingCall>;

// Waits for the save panel, gives the chosen name the kind's extension, runs the export job once
// and hands its outcome, the kind and a waiting assistant's call to `export_finished`. A dismissed
// panel answers that assistant and shows nothing.
template <typename Target>
void export_task(gui::App& app, gui::WindowId window, gui::WeakEntity<Target> editor,
                 gui_kit::Answer<gui_kit::SavePanelResult> panel, ExportInput input, OptionalPendingCall call,
                 std::type_identity_t<tasks::InWindow<Target, ExportOutcome, ExportKind, OptionalPendingCall>>
                     export_finished,
                 ExportServices services = {}) {
    const ExportKind kind = input.request.kind;
    start_panel_job_task(
        app, window, std::move(editor), std::move(panel),
        [input = std::move(input), services = std::move(services)](std::filesystem::path chosen) mutable {
            input.target = with_extension(chosen, kind_extension(input.request.kind));
            return [input = std::move(input), services = std::move(services)] {
                return export_job(input, services);
            };
        },
        [call] {
            if (call)
                shell::ai::answer_pending_call(
                    *call, std::unexpected(ai_bridge::ToolError{ai_bridge::ToolErrorCode::failed,
                                                                std::string(export_place_not_chosen)}));
        },
        [kind, call, then = std::move(export_finished)](Target& t, ExportOutcome outcome, gui::Window& w,
                                                        gui::Context<Target>& cx) mutable {
            then(t, std::move(outcome), kind, std::move(call), w, cx);
        });
}

}  // namespace quirel_app::editor
