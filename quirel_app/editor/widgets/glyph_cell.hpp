#pragma once

#include <functional>

#include "gui/app.hpp"
#include "gui/color.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"

namespace quirel_app::editor::widgets {

using GlyphInsert = std::function<void(char32_t, gui::Window&, gui::App&)>;

// One character of the glyph sheet, "glyph-" and its hexadecimal value; a click hands the character
// to `on_insert` once the click is over.
gui::AnyElement glyph_cell(char32_t character, gui::Rgba hover, GlyphInsert on_insert);

}  // namespace quirel_app::editor::widgets
