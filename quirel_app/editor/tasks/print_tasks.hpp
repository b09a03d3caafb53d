#pragma once

#include <filesystem>

#include "base/channel.hpp"
#include "quirel_app/editor/tasks/frame.hpp"
#include "quirel_app/editor/tasks/print_copy.hpp"

namespace quirel_app::editor::tasks {

// Builds the print copy in the background and hands its path, or the reason, to the print hand-off
// in the editor's window. A window gone by then leaves the copy to a later print's clean-up.
template <typename Target>
void print_task(gui::App& app, gui::WindowId window, gui::WeakEntity<Target> editor, PrintCopyInputs inputs,
                std::type_identity_t<InWindow<Target, PrintCopyResult>> hand_to_print_operation,
                PrintCopyNames names = print_copy_names()) {
    auto job = app.background_spawn(
        [inputs = std::move(inputs), names = std::move(names)] { return print_copy_job(inputs, names); });
    start_task(app, std::move(editor), window, std::move(job), EveryOutcome{},
               [then = std::move(hand_to_print_operation)](Target& t, PrintCopyResult copy, gui::Window* w,
                                                           gui::Context<Target>& cx) {
                   then(t, std::move(copy), *w, cx);
               });
}

// The one message the print's end sends.
struct PrintCompleted {};

// Waits for the print to end, or for its channel to end, then removes the copy; nothing is shown.
void print_completion_task(gui::App& app, std::filesystem::path copy,
                           base::mpsc::Receiver<PrintCompleted> completion);

}  // namespace quirel_app::editor::tasks
