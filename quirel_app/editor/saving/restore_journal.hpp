#pragma once

#include "doc/recovery_store.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/editor_services.hpp"

namespace quirel_app::editor {

// Opens a journal kept from an earlier run as a new unsaved tab, "{name} (recovered)", whose first
// Save asks for a target. The old entry goes only once the tab has a journal of its own; a journal
// that cannot be read shows its refusal as a toast and stays for the next start.
void restore_from_journal(Editor& editor, const doc::RecoveryEntry& entry, gui::Window& window,
                          EditorContext& cx);

void install_restore_services(EditorServices& services);

}  // namespace quirel_app::editor
