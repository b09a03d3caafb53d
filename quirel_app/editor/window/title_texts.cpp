#include "quirel_app/editor/window/title_texts.hpp"

#include <algorithm>

#include "texts/ai_connect_texts.hpp"
#include "texts/areas/window.hpp"
#include "texts/fill_placeholders.hpp"

namespace quirel_app::editor::window {

std::string document_status(const DocumentTab& tab) {
    const auto& t = texts::current_texts<texts::WindowTexts>();
    const auto& history = tab.history();
    // A file of another format is only read: the document has no file of its own until it is saved.
    if (history.saved_step == history.current_step)
        return std::string(tab.session.file_path && !tab.session.imported ? t.win_saved
                                                                          : t.win_not_saved_yet);
    return std::string(tab.session.autosave.journal_written ? t.win_edited_copy_kept : t.win_edited);
}

bool tab_marked_unsaved(const DocumentTab& tab) {
    const auto& history = tab.history();
    return history.saved_step != history.current_step || tab.session.imported;
}

HistoryButton undo_button(const doc::DocumentHistory& history) {
    const auto& t = texts::current_texts<texts::WindowTexts>();
    if (history.current_step == 0) return {std::string(t.win_undo), false};
    return {texts::fill_placeholders(t.win_undo_step,
                                     {{"step", history.steps[history.current_step].label.text()}}),
            true};
}

HistoryButton redo_button(const doc::DocumentHistory& history) {
    const auto& t = texts::current_texts<texts::WindowTexts>();
    const std::size_t next = history.current_step + 1;
    if (next >= history.steps.size()) return {std::string(t.win_redo), false};
    return {texts::fill_placeholders(t.win_redo_step, {{"step", history.steps[next].label.text()}}), true};
}

std::vector<std::string> assistant_names(const shell::ai::Session& session) {
    std::vector<std::string> names;
    for (const auto& connected : session.connected) {
        const std::string& name = connected.assistant.str();
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

ChipLook ai_chip_look(const shell::ai::Session& session, const shell::ai::TextWidth& width_of, float width) {
    const auto& t = texts::current_texts<texts::AiConnectTexts>();
    const std::vector<std::string> names = assistant_names(session);
    if (names.empty()) return {std::string(t.chip_on), "muted.foreground"};
    if (session.call_running) {
        // The assistant whose change is being served, not the first one connected.
        std::string_view working = names.front();
        for (const auto& connected : session.connected)
            if (session.serving && connected.connection == session.serving->first)
                working = connected.assistant;
        return {shell::ai::with_assistant_name(t.chip_working, working, width_of, width),
                "primary.background"};
    }
    return {shell::ai::with_assistant_name(t.chip_connected, names.front(), width_of, width),
            "success.background"};
}

}  // namespace quirel_app::editor::window
