#include "gui/div.hpp"
#include "quirel_app/editor/window/regions.hpp"

// The regions still to be built: each definition goes when its region's file is written.
namespace quirel_app::editor {
namespace {

gui::AnyElement empty_region() {
    return gui::div().into_element();
}

}  // namespace

gui::AnyElement inspector_body(Editor&, gui::Window&, EditorContext&) { return empty_region(); }
gui::AnyElement inspector_styles(Editor&, gui::Window&, EditorContext&) { return empty_region(); }
gui::AnyElement inspector_pages(Editor&, gui::Window&, EditorContext&) { return empty_region(); }

}  // namespace quirel_app::editor
