#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "doc/project_file_error.hpp"
#include "gui_kit/panels.hpp"
#include "quirel_app/editor/document_tab.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/tasks/follow_up.hpp"
#include "quirel_app/editor/tasks/save_tasks.hpp"

// Save, Save As, Save a Copy and the save answer of the unsaved-changes question. The file is written on
// a background task; the tab counts as saved only when no edit was committed meanwhile.
namespace quirel_app::editor {

using SaveResult = std::expected<void, doc::SystemError>;

// Writes to the known path, or asks for one first (Save As, no path yet, or an imported document).
// `then` runs only after a successful write.
void save_document(Editor& editor, std::uint32_t serial, bool save_as, tasks::FollowUp then,
                   gui::Window& window, EditorContext& cx);

// Builds the content on the main thread and writes it on a background task, after the document's
// earlier saves; the outcome comes back through `finish_save`.
void save_to_path(Editor& editor, std::uint32_t serial, std::filesystem::path path, bool copy,
                  tasks::FollowUp then, gui::Window& window, EditorContext& cx);

// The Save a Copy command: its own panel, then a write that leaves the tab as it is.
void save_copy(Editor& editor, std::uint32_t serial, gui::Window& window, EditorContext& cx);

// Records a write's outcome: the tab's name, path and saved mark, the recent list and the toast; `then`
// runs only on success.
void finish_save(Editor& editor, SaveResult result, tasks::SaveNote note, tasks::FollowUp then,
                 gui::Window& window, EditorContext& cx);

void save_as_to_chosen_path(Editor& editor, std::filesystem::path path, std::uint32_t serial,
                            tasks::FollowUp then, gui::Window& window, EditorContext& cx);
void save_copy_to_chosen_path(Editor& editor, std::filesystem::path path, std::uint32_t serial,
                              gui::Window& window, EditorContext& cx);

// The save panel for a tab: its file's folder (else the documents folder) and the name's stem with
// ".qrld" ("Untitled.qrld" without a name).
gui_kit::SavePanelOptions save_panel_options(const DocumentTab& tab);

// The stem every proposed file name is built from: the last part of the tab's name read as a path,
// without its extension; "Untitled" in the interface language when there is none.
std::string name_stem(const DocumentTab& tab);

}  // namespace quirel_app::editor
