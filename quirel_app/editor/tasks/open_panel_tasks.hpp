#pragma once

#include <filesystem>
#include <vector>

#include "quirel_app/editor/tasks/frame.hpp"

// The tasks that wait for an open panel. A cancel or an error ends them with nothing called; the kind
// of file chosen is judged by the continuation.
namespace quirel_app::editor::tasks {

using Paths = std::vector<std::filesystem::path>;

template <typename Target>
void open_files_task(gui::App& app, gui::WindowId window, gui::WeakEntity<Target> target,
                     gui_kit::Answer<gui_kit::OpenPanelResult> panel,
                     std::type_identity_t<InWindow<Target, Paths>> open_chosen_files) {
    start_task(app, std::move(target), window, std::move(panel), chosen_paths,
               [then = std::move(open_chosen_files)](Target& t, Paths paths, gui::Window* w,
                                                     gui::Context<Target>& cx) {
                   then(t, std::move(paths), *w, cx);
               });
}

// Each chosen path, in order.
template <typename Target>
void place_files_task(gui::App& app, gui::WindowId window, gui::WeakEntity<Target> target,
                      gui_kit::Answer<gui_kit::OpenPanelResult> panel,
                      std::type_identity_t<InWindow<Target, std::filesystem::path>> place_files) {
    start_task(
        app, std::move(target), window, std::move(panel), chosen_paths,
        [then = std::move(place_files)](Target& t, Paths paths, gui::Window* w, gui::Context<Target>& cx) {
            for (auto& path : paths) then(t, std::move(path), *w, cx);
        });
}

// The one chosen file goes to `then`: the picture in text, or the data merge source.
template <typename Target>
void one_file_task(gui::App& app, gui::WindowId window, gui::WeakEntity<Target> target,
                   gui_kit::Answer<gui_kit::OpenPanelResult> panel,
                   std::type_identity_t<InWindow<Target, std::filesystem::path>> then) {
    start_task(app, std::move(target), window, std::move(panel), first_chosen_path,
               [then = std::move(then)](Target& t, std::filesystem::path path, gui::Window* w,
                                        gui::Context<Target>& cx) { then(t, std::move(path), *w, cx); });
}

template <typename Target>
void picture_in_text_task(
    gui::App& app, gui::WindowId window, gui::WeakEntity<Target> target,
    gui_kit::Answer<gui_kit::OpenPanelResult> panel,
    std::type_identity_t<InWindow<Target, std::filesystem::path>> insert_picture_in_text) {
    one_file_task(app, window, std::move(target), std::move(panel), std::move(insert_picture_in_text));
}

template <typename Target>
void merge_source_task(gui::App& app, gui::WindowId window, gui::WeakEntity<Target> target,
                       gui_kit::Answer<gui_kit::OpenPanelResult> panel,
                       std::type_identity_t<InWindow<Target, std::filesystem::path>> read_merge_source) {
    one_file_task(app, window, std::move(target), std::move(panel), std::move(read_merge_source));
}

// The book sheet takes the chosen documents in the application's context.
template <typename Target>
void book_files_task(gui::App& app, gui::WeakEntity<Target> book_sheet,
                     gui_kit::Answer<gui_kit::OpenPanelResult> panel,
                     std::type_identity_t<InApp<Target, Paths>> add_book_documents) {
    start_task(
        app, std::move(book_sheet), std::nullopt, std::move(panel), chosen_paths,
        [then = std::move(add_book_documents)](Target& t, Paths paths, gui::Window*,
                                               gui::Context<Target>& cx) { then(t, std::move(paths), cx); });
}

template <typename Target>
void library_import_task(gui::App& app, gui::WindowId window, gui::WeakEntity<Target> target,
                         gui_kit::Answer<gui_kit::OpenPanelResult> panel,
                         std::type_identity_t<InWindow<Target, Paths>> import_library_files) {
    open_files_task(app, window, std::move(target), std::move(panel), std::move(import_library_files));
}

}  // namespace quirel_app::editor::tasks
