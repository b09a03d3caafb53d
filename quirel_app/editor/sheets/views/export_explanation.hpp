#pragma once

#include <string>

#include "gui/app.hpp"
#include "gui/element.hpp"

namespace quirel_app::editor::sheets {

// A sheet's explanation under its title or beside its controls: 13 px with an 18 px line, muted.
gui::AnyElement sheet_explanation(std::string text, gui::App& app);

}  // namespace quirel_app::editor::sheets
