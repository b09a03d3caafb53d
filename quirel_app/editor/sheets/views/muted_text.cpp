#include "gui_kit/theme.hpp"
#include "quirel_app/editor/sheets/views/tool_sheet_views.hpp"

namespace quirel_app::editor::sheets {

gui::Div muted_text(std::string text, gui::App& app) {
    return gui::div()
        .text_size(gui::px(13))
        .line_height(gui::px(18))
        .text_color(gui_kit::theme_color(app, "muted.foreground"))
        .child_text(std::move(text));
}

}  // namespace quirel_app::editor::sheets
