#pragma once

#include <string_view>

#include "gui/app.hpp"
#include "quirel_app/editor/continuation.hpp"

// What the help topics' rows run on the editor of the editor window.
namespace quirel_app::editor {

// Once the caller's update has ended, shows the new-document sheet for a new document on the active
// editor; nothing without one.
void open_help_new_document(gui::App& app);

// Opens a copy of the sample, then, once the caller's update has ended, runs the topic's action on the
// active editor; the action does not run without one.
void open_help_sample_topic(std::string_view sample, EditorContinuation action, gui::WindowId window,
                            gui::App& app);

}  // namespace quirel_app::editor
