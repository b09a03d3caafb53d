#pragma once

#include "gui/element.hpp"
#include "gui/view.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/spelling/spell_sheet.hpp"

namespace quirel_app::editor::sheets {

gui::AnyElement spell_sheet_render(spelling::SpellSheet& sheet, gui::Window& window,
                                   gui::Context<spelling::SpellSheet>& cx);

}  // namespace quirel_app::editor::sheets
