#include "quirel_app/editor/saving/revert.hpp"

#include "gui_kit/panels.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/tasks/app_loops.hpp"
#include "shell/app_info.hpp"
#include "texts/areas/document.hpp"
#include "texts/fill_placeholders.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor {

void finish_revert(Editor& editor, std::uint32_t serial, const std::filesystem::path& path,
                   gui::Window& window, EditorContext& cx) {
    auto opened = read_document_file(editor, path, cx.app());
    if (!opened) return;
    const auto index = tab_with_serial(editor, serial);
    if (!index) return;
    DocumentTab& tab = editor.tabs[*index];
    // The counters keep growing, so caches keyed by them are built anew.
    const std::uint64_t changes = tab.history().selection_changes + 1;
    const std::int32_t session_number = tab.session.autosave.session_number;
    auto writer = tab.session.autosave.journal_writer;
    tab.session = std::move(*opened);
    tab.session.autosave.session_number = session_number;
    tab.session.autosave.journal_writer = std::move(writer);
    tab.history().selection_changes = changes;
    tab.text_context.name = tab.session.display_name;
    tab.layout_cache.reset();
    tab.caret.reset();
    tab.cell_selection.reset();
    doc::discard_recovery_files(session_number);
    if (editor.current_tab == *index) {
        invalidate_step_cache(editor);
        if (editor.services && editor.services->restore_canvas_view)
            editor.services->restore_canvas_view(editor, window, cx);
    }
    cx.notify();
}

void answer_recovery(Editor& editor, std::optional<std::size_t> answer,
                     const std::vector<doc::RecoveryEntry>& entries, gui::Window& window, EditorContext& cx) {
    if (answer == std::size_t{0}) {
        if (!editor.services || !editor.services->restore_recovered_document) return;
        for (const auto& entry : entries)
            editor.services->restore_recovered_document(editor, entry, window, cx);
    } else if (answer == std::size_t{1}) {
        for (const auto& entry : entries) doc::remove_recovery_entry(entry);
    }
}

std::vector<doc::RecoveryEntry> journal_entries(std::vector<doc::RecoveryEntry> entries) {
    std::erase_if(entries, [](const doc::RecoveryEntry& entry) {
        const std::string name = entry.document.filename().string();
        const auto dot = name.rfind('.');
        return name == ".." || dot == std::string::npos || name.substr(dot + 1) != "journal";
    });
    return entries;
}

void open_startup_documents(Editor& editor, const std::vector<std::filesystem::path>& paths,
                            std::vector<doc::RecoveryEntry> entries, gui::Window& window, EditorContext& cx) {
    for (const auto& path : paths) open_path(editor, path, window, cx);
    entries = journal_entries(std::move(entries));
    if (entries.empty()) return;
    std::string names;
    for (const auto& entry : entries) names += (names.empty() ? "" : ", ") + entry.name;
    const auto& text = texts::current_texts<texts::DocumentTexts>();
    gui_kit::PromptOptions options(
        gui_kit::PromptLevel::Warning, std::string(text.recover_title),
        texts::fill_placeholders(
            text.recover_message,
            {{"app", std::string(shell::folvane_app_info().display_name)}, {"name", names}}),
        {gui_kit::PromptButton(gui_kit::PromptButton::Kind::Ok, std::string(text.recover_open_copy)),
         gui_kit::PromptButton(gui_kit::PromptButton::Kind::Other, std::string(text.recover_discard)),
         gui_kit::PromptButton(gui_kit::PromptButton::Kind::Cancel, std::string(text.recover_later))});
    auto answer = gui_kit::prompt(cx.app(), window.id(), std::move(options));
    tasks::recovery_prompt_task<Editor>(
        cx.app(), cx.weak_entity(), std::move(answer), std::move(entries),
        [window = window.id()](Editor& e, std::size_t pressed, tasks::RecoveryEntries kept,
                               EditorContext& c) {
            (void)c.app().update_window(
                window, [&](gui::Window& w, gui::App&) { answer_recovery(e, pressed, kept, w, c); });
        });
}

}  // namespace quirel_app::editor
