#pragma once

#include <cstdint>
#include <functional>

#include "quirel_app/editor/editor_services.hpp"
#include "quirel_app/editor/tasks/follow_up.hpp"
#include "quirel_app/editor/tasks/frame.hpp"

namespace quirel_app::editor::tasks {

template <typename Target>
using ClosePromptAnswer = InWindow<Target, gui_kit::PromptResult, std::uint32_t, BasicFollowUp<Target>>;

// Every answer goes on, an error too (the continuation treats it as a cancel); a window closed
// meanwhile drops it with the follow-up unrun.
template <typename Target>
void close_prompt_task(gui::App& app, gui::WindowId window, gui::WeakEntity<Target> target,
                       gui_kit::Answer<gui_kit::PromptResult> prompt, std::uint32_t session_id,
                       BasicFollowUp<Target> follow_up,
                       std::type_identity_t<ClosePromptAnswer<Target>> answer_close_prompt) {
    start_task(
        app, std::move(target), window, std::move(prompt), EveryOutcome{},
        [session_id, follow_up = std::move(follow_up), then = std::move(answer_close_prompt)](
            Target& t, gui_kit::PromptResult answer, gui::Window* w, gui::Context<Target>& cx) mutable {
            then(t, std::move(answer), session_id, std::move(follow_up), *w, cx);
        });
}

// The editor's close-prompt service: shows the prompt in its window and waits for the answer.
std::function<void(ClosePrompt, gui::App&)> close_prompt_service(
    ClosePromptAnswer<Editor> answer_close_prompt);

}  // namespace quirel_app::editor::tasks
