#include "quirel_app/editor/inspector/inspector.hpp"

#include "gui/div.hpp"

// Stands in until the document and colours groups is built; replaced by it.
namespace quirel_app::editor::inspector {

gui::AnyElement design_document_group(Editor&, gui::Window&, EditorContext&) {
    return gui::div().into_element();
}
gui::AnyElement design_colours_group(Editor&, gui::Window&, EditorContext&) {
    return gui::div().into_element();
}

}  // namespace quirel_app::editor::inspector
