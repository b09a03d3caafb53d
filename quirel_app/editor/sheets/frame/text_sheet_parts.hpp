#pragma once

#include <cstddef>
#include <string>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui_kit/input_state.hpp"
#include "gui_kit/text_input.hpp"

// Pieces the text sheets share.
namespace quirel_app::editor::sheets {

// A 13 px muted label, the input `gap` px under it.
gui::AnyElement input_under_label(std::string label, gui_kit::TextInput input, float gap, gui::App& app);
// The input's text without white space at either end, cut to `count` characters.
std::string trimmed_input(const gui::Entity<gui_kit::InputState>& input, std::size_t count, gui::App& app);

}  // namespace quirel_app::editor::sheets
