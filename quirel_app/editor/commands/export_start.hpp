#pragma once

#include "gui/window.hpp"
#include "gui_kit/panels.hpp"
#include "quirel_app/editor/document_tab.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/export/export_request.hpp"
#include "quirel_app/editor/export/export_task.hpp"

namespace quirel_app::editor::commands {

using ExportFinished = tasks::InWindow<Editor, ExportOutcome, ExportKind, OptionalPendingCall>;

// The save panel of an export: the document's stem ("Untitled" in the UI language without one) with the
// kind's extension, in the folder of the document's file, else the documents folder.
gui_kit::SavePanelOptions export_panel_options(const DocumentTab& tab, ExportKind kind);

// Composes the current step, asks where to save and writes the export in the background; its outcome
// goes to `finished` with the hook, which is released unused without a current tab.
void start_export(Editor& editor, ExportRequest request, OptionalPendingCall hook, ExportFinished finished,
                  gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::commands
