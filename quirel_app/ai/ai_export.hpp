#pragma once

#include "gui/window.hpp"
#include "quirel_app/ai/tool_args.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "shell/ai/pending_call.hpp"

namespace quirel_app::ai {

// Exports every page of the current tab as a PDF of the preset, asking the user where; the export's
// outcome, or a dismissed panel, answers the call.
void start_ai_export(ExportPreset preset, const shell::ai::PendingCall& call, editor::Editor& editor,
                     gui::Window& window, editor::EditorContext& cx);

}  // namespace quirel_app::ai
