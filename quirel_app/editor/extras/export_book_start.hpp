#pragma once

#include <filesystem>
#include <vector>

#include "gui/window.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/export/book_export_task.hpp"

namespace quirel_app::editor::extras {

using BookExportFinished = tasks::InWindow<Editor, BookExportOutcome>;

// Asks where the book goes (the first chapter's folder, "Book.pdf" in the UI language) and exports it in
// the background; an empty list is refused with a toast and no panel.
void start_book_export(Editor& editor, std::vector<std::filesystem::path> chapters, bool run_on,
                       BookExportFinished finished, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::extras
