#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "doc/autosave.hpp"
#include "doc_format/document_state.hpp"
#include "quirel_app/editor/continuation.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor {

// Adds the session as the last tab and shows it; a document with unsaved work is journaled at once.
void open_document_tab(Editor& editor, doc::DocumentSession session, std::uint8_t sample, gui::Window& window,
                       EditorContext& cx);

// Shows another tab, keeping the viewport of the one that leaves view.
void switch_document_tab(Editor& editor, std::size_t index, gui::Window& window, EditorContext& cx);

// Shows the start screen; every tab stays open.
void show_start_screen(Editor& editor, gui::Window& window, EditorContext& cx);

// Asks whether to save the tab's changes before it closes; `resume` runs after a save or "Don’t Save".
void confirm_close_document(Editor& editor, std::uint32_t serial, gui::Window& window, EditorContext& cx,
                            EditorContinuation resume);

// A document built in memory as a new tab, saved until it is edited. `name` gets the document
// extension; without one the tab is "Untitled".
void open_new_document(Editor& editor, doc_format::DocumentState state, std::optional<std::string> name,
                       std::uint8_t sample, gui::Window& window, EditorContext& cx);

// Reads a document file through the open dispatcher; a failure shows its reason as a sticky toast.
std::optional<doc::DocumentSession> read_document_file(const Editor& editor,
                                                       const std::filesystem::path& path, gui::App& app);

// Shows the document stored at the path, opening it when no tab shows that file yet.
void open_path(Editor& editor, const std::filesystem::path& path, gui::Window& window, EditorContext& cx);

// Closes a tab without asking.
void remove_tab(Editor& editor, std::size_t index, gui::Window& window, EditorContext& cx);

// Closes a tab, asking first when it has unsaved work; an index past the tabs does nothing.
void close_document_tab(Editor& editor, std::size_t index, gui::Window& window, EditorContext& cx);

// Asks, in tab order, about every document with unsaved changes not yet answered, then runs `then`.
void confirm_unsaved_documents(Editor& editor, std::vector<std::uint32_t> answered, gui::Window& window,
                               EditorContext& cx, EditorContinuation then);

// The step of that walk after one answer: the id joins the answered list and the walk goes on.
EditorContinuation continue_after_answer(std::vector<std::uint32_t> answered, std::uint32_t serial,
                                         EditorContinuation then);

// Puts the path first in the recent documents, stores the list and rebuilds the menus.
void note_recent_file(Editor& editor, const std::filesystem::path& path, gui::App& app);

// The command line's existing regular files, after the program's own name.
std::vector<std::filesystem::path> collect_open_args(std::span<const std::string> arguments);

// The same file: one device and inode, or equal paths after `weakly_canonical` when either is missing.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// The index of the tab with that serial.
std::optional<std::size_t> tab_with_serial(const Editor& editor, std::uint32_t serial);

}  // namespace quirel_app::editor
