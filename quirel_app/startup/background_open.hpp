#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <vector>

#include "doc/autosave.hpp"
#include "gui/app.hpp"
#include "layout/compose/composition_cache.hpp"
#include "quirel_app/editor/continuation.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::startup {

using FileRead = std::expected<doc::DocumentSession, doc::OpenErrorKind>;
// Reads a file, composing what it composes on the way with the context the file's tab then takes over.
using ReadFile = std::function<FileRead(const std::filesystem::path&, layout::compose::LayoutContext&)>;

// Reads the files with `read` and lays out their first step on the background pool while the editor's
// window shows their names, then opens each in a tab in their order, or shows why it could not, and goes
// on with `then`. A long import so never holds the window blank: it draws from the start and shows the
// first page once the document is built.
void open_files_in_background(gui::App& app, gui::WindowId window_id, gui::WeakEntity<editor::Editor> target,
                              std::vector<std::filesystem::path> paths, ReadFile read,
                              editor::EditorContinuation then);

}  // namespace quirel_app::startup
