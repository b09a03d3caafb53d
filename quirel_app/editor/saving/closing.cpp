#include "quirel_app/editor/saving/closing.hpp"

#include "doc/recovery_store.hpp"
#include "quirel_app/editor/saving/saving.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/tasks/close_prompt.hpp"
#include "quirel_app/editor/tasks/frame.hpp"

namespace quirel_app::editor {

void answer_close_prompt(Editor& editor, gui_kit::PromptResult answer, std::uint32_t serial,
                         tasks::FollowUp then, gui::Window& window, EditorContext& cx) {
    const auto pressed = tasks::pressed_button(std::move(answer));
    if (pressed == std::size_t{0}) {
        save_document(editor, serial, false, std::move(then), window, cx);
        return;
    }
    if (pressed != std::size_t{1}) return;
    if (const auto index = tab_with_serial(editor, serial)) {
        auto& session = editor.tabs[*index].session;
        session.autosave.no_journal_at = session.history.edit_count;
        session.autosave.journal.reset();
        doc::discard_recovery_files(session.autosave.session_number);
    }
    then(editor, window, cx);
}

std::function<void(ClosePrompt, gui::App&)> close_prompt_slot() {
    return tasks::close_prompt_service(answer_close_prompt);
}

}  // namespace quirel_app::editor
