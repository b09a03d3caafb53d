#include "quirel_app/editor/sheets/frame/text_sheet_parts.hpp"

#include <utility>

#include "gui/div.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/sheets/text_limit.hpp"
#include "ui/unicode_space.hpp"

namespace quirel_app::editor::sheets {

gui::AnyElement input_under_label(std::string label, gui_kit::TextInput input, float gap, gui::App& app) {
    return gui::div()
        .flex_col()
        .gap(gui::px(gap))
        .child(gui::div()
                   .text_size(gui::px(13))
                   .text_color(gui_kit::theme_color(app, "muted.foreground"))
                   .child_text(std::move(label)))
        .child(std::move(input).into_element())
        .into_element();
}

std::string trimmed_input(const gui::Entity<gui_kit::InputState>& input, std::size_t count, gui::App& app) {
    return first_chars(ui::trim_unicode_space(input.read(app).text()), count);
}

}  // namespace quirel_app::editor::sheets
