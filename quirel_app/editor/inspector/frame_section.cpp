#include "quirel_app/editor/inspector/inspector.hpp"

#include "gui/div.hpp"

// Stands in until the frame section is built; replaced by it.
namespace quirel_app::editor::inspector {

std::optional<gui::AnyElement> frame_section(Editor&, const layout::model::Item&, gui::Window&,
                                             EditorContext&) {
    return std::nullopt;
}

}  // namespace quirel_app::editor::inspector
