#pragma once

#include <expected>
#include <filesystem>

#include "doc/autosave.hpp"
#include "doc/open_error.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/step_layout.hpp"

namespace quirel_app::editor {

// A session read away from the main thread with its tab's text context and the layout of its first
// step, made there too.
struct LaidOutSession {
    doc::DocumentSession session;
    TextContext text;
    StepLayout layout;
};

// Lays out the session's current step as its tab would first lay it out, with `context`, which may hold
// a composition of the document already; any thread may call it.
LaidOutSession lay_out_session(doc::DocumentSession session,
                               std::shared_ptr<layout::compose::LayoutContext> context);

// Shows the document stored at the path from what was read of it away from the main thread: the tab
// showing that file already, else a new tab taking over the layout, or the read's reason as a sticky
// toast.
void open_read_file(Editor& editor, const std::filesystem::path& path,
                    std::expected<LaidOutSession, doc::OpenErrorKind> read, gui::Window& window,
                    EditorContext& cx);

}  // namespace quirel_app::editor
