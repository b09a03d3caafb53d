#include "gui/div.hpp"
#include "quirel_app/editor/window/regions.hpp"

// The regions still to be built: each definition goes when its region's file is written.
namespace quirel_app::editor {
namespace {

gui::AnyElement empty_region() {
    return gui::div().into_element();
}

}  // namespace

std::vector<gui::AnyElement> rail_column_children(Editor&, gui::Window&, EditorContext&) {
    return {};
}
std::vector<gui::AnyElement> context_bar(Editor&, gui::Window&, EditorContext&) {
    return {};
}
gui::AnyElement status_bar(Editor&, gui::Window&, EditorContext&) {
    return empty_region();
}
std::vector<gui::AnyElement> pages_strip_spreads(Editor&, gui::Window&, EditorContext&) {
    return {};
}
std::vector<gui::AnyElement> print_check_list(Editor&, gui::Window&, EditorContext&) {
    return {};
}
gui::AnyElement inspector_body(Editor&, gui::Window&, EditorContext&) {
    return empty_region();
}
gui::AnyElement inspector_styles(Editor&, gui::Window&, EditorContext&) {
    return empty_region();
}
gui::AnyElement inspector_pages(Editor&, gui::Window&, EditorContext&) {
    return empty_region();
}

}  // namespace quirel_app::editor
