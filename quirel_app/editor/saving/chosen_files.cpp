#include "quirel_app/editor/saving/chosen_files.hpp"

#include "quirel_app/editor/saving/host_answers.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "texts/areas/document.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor {

void open_chosen_files(Editor& editor, const std::vector<std::filesystem::path>& paths, gui::Window& window,
                       EditorContext& cx) {
    for (const auto& path : paths) {
        if (path.filename() != ".." && can_open_document(path)) {
            open_path(editor, path, window, cx);
        } else {
            ui::show_toast({std::string(texts::current_texts<texts::DocumentTexts>().chosen_file_refused),
                            std::nullopt, true},
                           cx.app());
        }
    }
}

void open_paths_in_editor(Editor& editor, const std::vector<std::filesystem::path>& paths,
                          gui::Window& window, EditorContext& cx) {
    for (const auto& path : paths) open_path(editor, path, window, cx);
}

}  // namespace quirel_app::editor
