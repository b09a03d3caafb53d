#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::window {

inline constexpr float context_bar_height = 44;
inline constexpr float pages_strip_height = 104;
inline constexpr float inspector_width = 304;

// The workspace of the current tab: document tabs, the rail, the context bar with its hint, the canvas,
// the pages strip, the status bar and the inspector.
gui::AnyElement workspace_render(Editor& editor, gui::Window& window, EditorContext& cx);

// The inspector's tab labels: "Print check" only in the advanced mode or while it is the tab shown.
std::vector<std::string> inspector_tab_labels(bool advanced, std::uint8_t current);

// The text under the pages strip in the advanced mode: the current page's template, or "No template".
std::string page_template_text(const layout::model::Document& document, std::size_t page);

}  // namespace quirel_app::editor::window
