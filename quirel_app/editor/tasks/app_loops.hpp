#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "base/channel.hpp"
#include "doc/recovery_store.hpp"
#include "quirel_app/editor/tasks/channel_receive.hpp"
#include "quirel_app/editor/tasks/frame.hpp"
#include "shell/launch_state.hpp"

// The tasks that serve the application as a whole: the recovery question at start-up and the two
// loops that live as long as the application.
namespace quirel_app::editor::tasks {

using RecoveryEntries = std::vector<doc::RecoveryEntry>;

// Each answer goes on with the entries; a prompt gone unanswered keeps them for the next start.
template <typename Target>
void recovery_prompt_task(
    gui::App& app, gui::WeakEntity<Target> editor, gui_kit::Answer<gui_kit::PromptResult> prompt,
    RecoveryEntries entries,
    std::type_identity_t<InApp<Target, std::size_t, RecoveryEntries>> answer_recovery_prompt) {
    start_task(app, std::move(editor), std::nullopt, std::move(prompt), pressed_button,
               [entries = std::move(entries), then = std::move(answer_recovery_prompt)](
                   Target& t, std::size_t answer, gui::Window*, gui::Context<Target>& cx) mutable {
                   then(t, answer, std::move(entries), cx);
               });
}

using QuitRequest = shell::QuitRequest;

// Each request calls the installed host's quit request; ends with the channel, or quietly once the
// application has stopped.
void quit_request_task(gui::App& app, base::mpsc::Receiver<QuitRequest> requests);

// The paths a later launch handed over, one list a message; a list that finds its window or editor
// gone is dropped and the next is still taken, until the channel ends.
template <typename Target>
void open_requests_task(
    gui::App& app, gui::WindowId window, gui::WeakEntity<Target> editor,
    base::mpsc::Receiver<std::vector<std::string>> requests,
    std::type_identity_t<InWindow<Target, std::vector<std::filesystem::path>>> open_handed_paths) {
    start_loop(
        app, std::move(editor), window,
        [receiver = ChannelReceiver(app, std::move(requests))]() mutable { return receiver.next(); },
        [then = std::move(open_handed_paths)](Target& t, std::vector<std::string> list, gui::Window* w,
                                              gui::Context<Target>& cx) {
            then(t, std::vector<std::filesystem::path>(list.begin(), list.end()), *w, cx);
        },
        WhenGone::GoOn);
}

}  // namespace quirel_app::editor::tasks
