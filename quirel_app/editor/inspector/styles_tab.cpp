#include "quirel_app/editor/inspector/inspector.hpp"

#include "gui/div.hpp"

// Stands in until the Styles tab is built; replaced by it.
namespace quirel_app::editor {

gui::AnyElement inspector_styles(Editor&, gui::Window&, EditorContext&) {
    return gui::div().into_element();
}

}  // namespace quirel_app::editor
