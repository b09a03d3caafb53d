#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gui/app.hpp"
#include "gui/div.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/text_input.hpp"
#include "quirel_app/editor/widgets/num_field.hpp"

namespace quirel_app::editor::widgets {

// A small text button that never widens its parent: the label is fitted to the width it gets.
// Returned as a div so the caller attaches the click.
gui::Div icon_label_button(std::string name, std::string label, std::optional<gui_kit::IconIndex> icon,
                           gui::App& app);
gui::Div indexed_label_button(std::string name, std::int64_t index, std::string label, gui::App& app);

// An inspector section with its title, open for the section's rows.
gui::Div section_title(std::string title, gui::App& app);

// A label 88 wide and the control taking the rest, shrinking to nothing before the label does.
gui::AnyElement labeled_row(std::string label, gui::AnyElement control, gui::App& app);
gui::AnyElement labeled_dropdown_row(std::string label, gui_kit::Button dropdown, gui::App& app);
gui::AnyElement labeled_num_row(std::string label, NumField field, gui::App& app);
gui::AnyElement labeled_element_row(std::string label, gui::AnyElement element, gui::App& app);
gui::AnyElement labeled_input_row(std::string label, gui_kit::TextInput input, gui::App& app);
gui::AnyElement labeled_div_row(std::string label, gui::Div container, gui::App& app);

}  // namespace quirel_app::editor::widgets
