#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gui_kit/menu.hpp"
#include "layout/model/styles.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"

namespace quirel_app::editor::bars {

inline constexpr std::size_t kMostFontMenuItems = 600;

// Which controls the bar shows.
enum class ContextControls : std::uint8_t { None, Text, Picture, Geometry, Transform, Shape };

// Text attributes win; then one selected object outside the transform tool (a picture or anything
// else); then the transform and shape tools' options.
ContextControls context_controls(bool text_attributes, std::size_t selected, bool picture_selected,
                                 const Tool& tool);

// The style button's label: the style's display name, "Several styles" without a known style.
std::string style_button_label(const std::optional<std::string>& style,
                               const layout::model::StyleList<layout::model::ParagraphStyle>& styles);

// One item per paragraph style, applying it to the selected text.
std::vector<gui_kit::MenuItem> style_menu_items(
    const layout::model::StyleList<layout::model::ParagraphStyle>& styles, gui::WeakEntity<Editor> editor);
// One item per family, the first 600 only, setting it on the selected text.
std::vector<gui_kit::MenuItem> font_menu_items(std::span<const std::string> families,
                                               gui::WeakEntity<Editor> editor);

// The dropdowns of the style and font buttons: 420 high at most, scrolling.
gui_kit::MenuOptions context_menu_options();

}  // namespace quirel_app::editor::bars
