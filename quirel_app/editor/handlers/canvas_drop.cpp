#include <array>
#include <string>

#include "quirel_app/editor/commands/placing.hpp"
#include "quirel_app/editor/handlers/canvas_input.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "texts/areas/objects.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::handlers {
namespace {

enum class DropKind : std::uint8_t { Picture, Document, Text, LibraryItem, Refused };

// The last component's part after its last dot, lower-cased; none for ".name", ".." or no component.
std::string drop_extension(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const auto dot = name.rfind('.');
    if (name.empty() || name == ".." || dot == std::string::npos || dot == 0) return {};
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

DropKind drop_kind(const std::filesystem::path& path) {
    static constexpr std::array<std::string_view, 11> pictures{"png",  "jpg",  "jpeg", "gif",  "bmp", "tif",
                                                               "tiff", "webp", "heic", "heif", "csv"};
    static constexpr std::array<std::string_view, 10> texts{"md",   "odt",  "rtf",  "txt",      "htm",
                                                            "html", "docx", "rtfd", "markdown", "webarchive"};
    const std::string ext = drop_extension(path);
    if (ext.empty()) return DropKind::Refused;
    if (std::ranges::find(pictures, ext) != pictures.end()) return DropKind::Picture;
    if (ext == "idml" || ext == "qrld") return DropKind::Document;
    if (std::ranges::find(texts, ext) != texts.end()) return DropKind::Text;
    if (ext == "qrlb") return DropKind::LibraryItem;
    return DropKind::Refused;
}

}  // namespace

void on_canvas_drop(Editor& editor, const std::vector<std::filesystem::path>& paths, gui::Window& window,
                    EditorContext& cx) {
    for (const std::filesystem::path& path : paths) {
        const bool open = editor.current() != nullptr;
        const bool caret = open && editor.current()->caret.has_value();
        switch (drop_kind(path)) {
            case DropKind::Picture:
                if (open) {
                    commands::place_files(editor, path, window, cx);
                    continue;
                }
                break;
            case DropKind::Document:
                open_path(editor, path, window, cx);
                continue;
            case DropKind::Text:
                if (caret)
                    commands::place_files(editor, path, window, cx);
                else
                    open_path(editor, path, window, cx);
                continue;
            case DropKind::LibraryItem:
                if (open) {
                    commands::place_library_item(editor, path, window, cx);
                    continue;
                }
                break;
            case DropKind::Refused:
                break;
        }
        ui::show_toast(
            {std::string(texts::current_texts<texts::ObjectsTexts>().place_unsupported), std::nullopt, true},
            cx.app());
    }
}

}  // namespace quirel_app::editor::handlers
