#include "quirel_app/editor/tasks/close_prompt.hpp"

#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::tasks {

std::function<void(ClosePrompt, gui::App&)> close_prompt_service(
    ClosePromptAnswer<Editor> answer_close_prompt) {
    return [answer_close_prompt = std::move(answer_close_prompt)](ClosePrompt request, gui::App& app) {
        auto answer = gui_kit::prompt(app, request.window, std::move(request.options));
        close_prompt_task<Editor>(
            app, request.window, std::move(request.editor), std::move(answer), request.serial,
            request.resume ? FollowUp(std::move(request.resume)) : FollowUp(), answer_close_prompt);
    };
}

}  // namespace quirel_app::editor::tasks
