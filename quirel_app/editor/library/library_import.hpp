#pragma once

#include <filesystem>
#include <vector>

#include "gui/app.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/library/library_sheet.hpp"

namespace quirel_app::editor::library {

// Copies every chosen file that reads as a library item into the library folder under a free name,
// refreshes the sheet and, while the editor lives, names the last file that could not be read in a toast.
void import_library_items(const std::vector<std::filesystem::path>& paths,
                          gui::WeakEntity<LibrarySheet> sheet, gui::WeakEntity<Editor> editor, gui::App& app);

}  // namespace quirel_app::editor::library
