#include "quirel_app/editor/inspector/inspector.hpp"

#include "gui/div.hpp"

// Stands in until the object section is built; replaced by it.
namespace quirel_app::editor::inspector {

std::optional<gui::AnyElement> object_section(Editor&, gui::Window&, EditorContext&) {
    return std::nullopt;
}

}  // namespace quirel_app::editor::inspector
