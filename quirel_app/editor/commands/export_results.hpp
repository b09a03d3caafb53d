#pragma once

#include <filesystem>
#include <string_view>

#include "gui/window.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/export/book_export_job.hpp"
#include "quirel_app/editor/export/export_request.hpp"
#include "quirel_app/editor/export/export_task.hpp"
#include "quirel_app/editor/export/package_job.hpp"

namespace quirel_app::editor::commands {

// What the user sees when a background export, print, package or book export ends; none of them
// changes the document. An assistant that asked for the export gets its answer here.
void finish_export(Editor& editor, ExportOutcome outcome, ExportKind kind, OptionalPendingCall hook,
                   gui::Window& window, EditorContext& cx);
void finish_print(Editor& editor, std::string_view reason, gui::Window& window, EditorContext& cx);
void finish_package(Editor& editor, extras::PackageOutcome outcome, std::filesystem::path folder,
                    gui::Window& window, EditorContext& cx);
void finish_book_export(Editor& editor, extras::BookExportOutcome outcome, gui::Window& window,
                        EditorContext& cx);

}  // namespace quirel_app::editor::commands
