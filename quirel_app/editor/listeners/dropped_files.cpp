#include "quirel_app/editor/listeners/dropped_files.hpp"

#include <string>

#include "quirel_app/document/file_kind.hpp"
#include "quirel_app/editor/commands/placing.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "texts/catalogue.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::listeners {

namespace {

// The extension of the object library's item files.
constexpr std::string_view library_item_extension = "qrlm";

}  // namespace

void on_files_dropped(Editor& editor, const std::vector<std::filesystem::path>& paths, gui::Window& window,
                      EditorContext& cx) {
    for (const std::filesystem::path& path : paths) {
        const auto route = document::open_route(path);
        if (route == document::OpenRoute::DocumentFile || route == document::OpenRoute::Idml) {
            open_path(editor, path, window, cx);
        } else if (document::lower_extension(path) == library_item_extension) {
            commands::place_library_item(editor, path, window, cx);
        } else if (commands::place_kind(path) == commands::PlaceKind::Refused) {
            // Said even with no document to place into.
            ui::show_toast(
                {std::string(texts::current_texts<texts::Catalogue>().place_unsupported), std::nullopt, true},
                cx.app());
        } else {
            commands::place_files(editor, path, window, cx);
        }
    }
}

}  // namespace quirel_app::editor::listeners
