#include "quirel_app/editor/sheets/views/export_explanation.hpp"

#include <utility>

#include "gui/div.hpp"
#include "gui_kit/theme.hpp"

namespace quirel_app::editor::sheets {

gui::AnyElement sheet_explanation(std::string text, gui::App& app) {
    return gui::div()
        .text_size(gui::px(13))
        .line_height(gui::px(18))
        .text_color(gui_kit::theme_color(app, "muted.foreground"))
        .child_text(std::move(text))
        .into_element();
}

}  // namespace quirel_app::editor::sheets
