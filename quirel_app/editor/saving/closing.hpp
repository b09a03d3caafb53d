#pragma once

#include <cstdint>

#include "gui_kit/panels.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/tasks/follow_up.hpp"

namespace quirel_app::editor {

// The unsaved-changes prompt's answer: "Save" saves and runs `then` after the write, "Don’t Save" marks
// the tab answered, deletes its recovery files and runs `then`; "Cancel" and a failed prompt drop it.
void answer_close_prompt(Editor& editor, gui_kit::PromptResult answer, std::uint32_t serial,
                         tasks::FollowUp then, gui::Window& window, EditorContext& cx);

// The editor's close-prompt service, answered by `answer_close_prompt`.
std::function<void(ClosePrompt, gui::App&)> close_prompt_slot();

}  // namespace quirel_app::editor
