#include "quirel_app/editor/inspector/inspector.hpp"

#include "gui/div.hpp"

// Stands in until the Pages tab is built; replaced by it.
namespace quirel_app::editor {

gui::AnyElement inspector_pages(Editor&, gui::Window&, EditorContext&) {
    return gui::div().into_element();
}

}  // namespace quirel_app::editor
