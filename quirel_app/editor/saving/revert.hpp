#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "doc/recovery_store.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

// Putting whole documents back: the saved version of a tab, and the copies kept from an earlier run.
namespace quirel_app::editor {

// Reads the file again and puts it in place of the tab's history: one saved step, nothing to undo. A
// file that cannot be read leaves the tab as it was and shows why.
void finish_revert(Editor& editor, std::uint32_t serial, const std::filesystem::path& path,
                   gui::Window& window, EditorContext& cx);

// "Open the Copy" opens every kept copy as a tab, in list order; "Discard" removes them; "Later" and no
// answer keep them for the next start.
void answer_recovery(Editor& editor, std::optional<std::size_t> answer,
                     const std::vector<doc::RecoveryEntry>& entries, gui::Window& window, EditorContext& cx);

// The kept copies worth offering: those whose document is an autosave journal ("{n}.journal").
std::vector<doc::RecoveryEntry> journal_entries(std::vector<doc::RecoveryEntry> entries);

// Once the editor window exists at start-up: opens the paths in order, then asks once about the kept
// journals, naming them all.
void open_startup_documents(Editor& editor, const std::vector<std::filesystem::path>& paths,
                            std::vector<doc::RecoveryEntry> entries, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor
