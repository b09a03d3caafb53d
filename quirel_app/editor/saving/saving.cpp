#include "quirel_app/editor/saving/saving.hpp"

#include <algorithm>
#include <utility>

#include "doc/document_title.hpp"
#include "doc/package_contents.hpp"
#include "doc/package_writer.hpp"
#include "doc/recovery_store.hpp"
#include "doc_format/content.hpp"
#include "layout/scene/page_raster.hpp"
#include "platform/documents_dir.hpp"
#include "quirel_app/document/file_kind.hpp"
#include "quirel_app/editor/saving/job_bodies.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "shell/settings_store.hpp"
#include "texts/areas/commands.hpp"
#include "texts/areas/document.hpp"
#include "texts/areas/window.hpp"
#include "texts/fill_placeholders.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor {
namespace {

constexpr std::string_view document_extension = "qrld";

// The first page's picture for the file, drawn on the writing thread with a cache of its own.
doc::ThumbnailSource first_page_thumbnail(layout::scene::SharedPageScene page) {
    return [page = std::move(page)]() -> std::optional<std::vector<std::uint8_t>> {
        if (!page) return std::nullopt;
        layout::scene::RasterCache cache;
        return layout::scene::page_thumbnail_png(*page, cache);
    };
}

SaveResult content_failure(std::string detail) {
    return std::unexpected(doc::SystemError::wrapping(doc::ProjectFileError::damaged(std::move(detail))));
}

// Writing over the file another tab shows would leave two tabs on one file, each one's next save
// silently undoing the other's.
bool open_in_another_tab(const Editor& editor, std::uint32_t serial, const std::filesystem::path& path) {
    return std::ranges::any_of(editor.tabs, [&](const DocumentTab& tab) {
        return tab.serial() != serial && tab.session.file_path && same_file(*tab.session.file_path, path);
    });
}

}  // namespace

gui_kit::SavePanelOptions save_panel_options(const DocumentTab& tab) {
    std::filesystem::path folder;
    const auto& file = tab.session.file_path;
    if (file && file->has_parent_path()) {
        folder = file->parent_path();
    } else {
        folder = platform::ready_documents_dir();
    }
    const auto& document_texts = texts::current_texts<texts::DocumentTexts>();
    const auto& window_texts = texts::current_texts<texts::WindowTexts>();
    return gui_kit::SavePanelOptions(
        std::move(folder), name_stem(tab) + "." + std::string(document_extension),
        std::string(document_texts.save_replace_question), std::string(document_extension),
        gui_kit::panel_title(window_texts.win_menu_save_as));
}

std::string name_stem(const DocumentTab& tab) {
    std::string stem = document::file_stem(tab.session.display_name).value_or(std::string());
    if (stem.empty() || stem == "..")
        stem = std::string(texts::current_texts<texts::DocumentTexts>().untitled);
    return stem;
}

void save_document(Editor& editor, std::uint32_t serial, bool save_as, tasks::FollowUp then,
                   gui::Window& window, EditorContext& cx) {
    const auto index = tab_with_serial(editor, serial);
    if (!index) return;
    const DocumentTab& tab = editor.tabs[*index];
    if (!save_as && tab.session.file_path && !tab.session.imported) {
        save_to_path(editor, serial, *tab.session.file_path, false, std::move(then), window, cx);
        return;
    }
    auto panel = gui_kit::prompt_for_new_path(cx.app(), window.id(), save_panel_options(tab));
    tasks::save_as_task<Editor>(cx.app(), window.id(), cx.weak_entity(), std::move(panel), serial,
                                std::move(then), save_as_to_chosen_path);
}

void save_as_to_chosen_path(Editor& editor, std::filesystem::path path, std::uint32_t serial,
                            tasks::FollowUp then, gui::Window& window, EditorContext& cx) {
    save_to_path(editor, serial, gui_kit::with_extension(std::move(path), document_extension), false,
                 std::move(then), window, cx);
}

void save_copy_to_chosen_path(Editor& editor, std::filesystem::path path, std::uint32_t serial,
                              gui::Window& window, EditorContext& cx) {
    save_to_path(editor, serial, gui_kit::with_extension(std::move(path), document_extension), true, {},
                 window, cx);
}

void save_copy(Editor& editor, std::uint32_t serial, gui::Window& window, EditorContext& cx) {
    const auto index = tab_with_serial(editor, serial);
    if (!index) return;
    // A copy always starts in the documents folder, whatever folder the document lives in.
    const auto& commands_texts = texts::current_texts<texts::CommandsTexts>();
    const auto& document_texts = texts::current_texts<texts::DocumentTexts>();
    const auto& window_texts = texts::current_texts<texts::WindowTexts>();
    gui_kit::SavePanelOptions options(
        platform::ready_documents_dir(),
        texts::fill_placeholders(commands_texts.cmd_copy_name, {{"name", name_stem(editor.tabs[*index])}}) +
            "." + std::string(document_extension),
        std::string(document_texts.save_replace_question), std::string(document_extension),
        gui_kit::panel_title(window_texts.win_menu_save_copy));
    auto panel = gui_kit::prompt_for_new_path(cx.app(), window.id(), std::move(options));
    tasks::save_copy_task<Editor>(cx.app(), window.id(), cx.weak_entity(), std::move(panel), serial,
                                  save_copy_to_chosen_path);
}

void save_to_path(Editor& editor, std::uint32_t serial, std::filesystem::path path, bool copy,
                  tasks::FollowUp then, gui::Window& window, EditorContext& cx) {
    const auto index = tab_with_serial(editor, serial);
    if (!index) return;
    if (open_in_another_tab(editor, serial, path)) {
        ui::show_toast({std::string(texts::current_texts<texts::DocumentTexts>().save_over_open_tab),
                        std::nullopt, true},
                       cx.app());
        cx.notify();
        return;
    }
    DocumentTab& tab = editor.tabs[*index];
    tasks::SaveNote note{serial, path, copy, tab.history().edit_count};

    auto content = doc_format::write_content(tab.history().current_state(), tab.session.package);
    std::optional<doc::PackageContents> contents;
    if (content) contents = doc::package_contents_from(std::move(*content));
    if (!contents) {
        finish_save(
            editor,
            content_failure(content ? "the document content is not JSON" : content.error().to_string()),
            std::move(note), std::move(then), window, cx);
        return;
    }
    const StepLayout& layout = current_layout(tab);
    layout::scene::SharedPageScene first_page =
        layout.page_scenes.empty() ? nullptr : layout.page_scenes.front()->scene();
    PackageWrite write{path,
                       std::move(*contents),
                       first_page_thumbnail(std::move(first_page)),
                       shell::current_settings(cx.app()).backup_on_save,
                       editor.services && editor.services->write_document_package
                           ? PackageWriter(editor.services->write_document_package)
                           : PackageWriter(doc::write_document_package),
                       tab.save_order,
                       tab.save_order->take_ticket()};
    auto job = cx.app().background_spawn(
        [write = std::move(write)]() mutable { return write_package_job(std::move(write)); });
    tasks::save_task<Editor, SaveResult>(cx.app(), window.id(), cx.weak_entity(), std::move(job),
                                         std::move(note), std::move(then), finish_save);
}

void finish_save(Editor& editor, SaveResult result, tasks::SaveNote note, tasks::FollowUp then,
                 gui::Window& window, EditorContext& cx) {
    const auto& text = texts::current_texts<texts::DocumentTexts>();
    if (!result) {
        ui::show_toast({texts::fill_placeholders(text.save_failed, {{"reason", result.error().to_string()}}),
                        std::nullopt, true},
                       cx.app());
        cx.notify();
        return;
    }
    const auto now = cx.app().now();
    if (!note.copy) {
        if (const auto index = tab_with_serial(editor, note.session_id)) {
            DocumentTab& tab = editor.tabs[*index];
            auto& history = tab.history();
            // Named as the opener names it, so the tab keeps its name across save and reopen.
            tab.session.display_name = doc::document_title(note.path);
            tab.text_context.name = tab.session.display_name;
            tab.session.file_path = note.path;
            tab.session.imported = false;
            if (history.edit_count == note.edit_generation) {
                history.saved_step = history.current_step;
                history.first_pending_edit.reset();
                tab.session.autosave.last_autosave = now;
            }
            if (!doc::has_unsaved_changes(history)) {
                doc::discard_recovery_files(tab.session.autosave.session_number);
                tab.session.autosave.journal.reset();
            }
        }
    }
    note_recent_file(editor, note.path, cx.app());
    ui::show_toast({std::string(text.saved_toast), std::nullopt, false}, cx.app());
    then(editor, window, cx);
    cx.notify();
}

}  // namespace quirel_app::editor
