#include "quirel_app/editor/guides/help_actions.hpp"

#include "quirel_app/editor/guides/start_entries.hpp"
#include "shell/samples.hpp"

namespace quirel_app::editor {

void open_help_new_document(gui::App& app) {
    defer_to_active_editor(app, show_new_document_sheet);
}

void open_help_sample_topic(std::string_view sample, EditorContinuation action, gui::WindowId window,
                            gui::App& app) {
    shell::open_sample(sample, window, app);
    defer_to_active_editor(app, std::move(action));
}

}  // namespace quirel_app::editor
