#include "quirel_app/editor/inspector/toggles.hpp"

#include <utility>

#include "gui/div.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/design/text_controls.hpp"
#include "ui/palette.hpp"

namespace quirel_app::editor::inspector {
namespace {

// What a selected toggle changes: border, background and text colour; never its size.
gui::Div toggle_box(std::string id, bool selected, gui::App& app) {
    auto box = gui::div()
                   .id(std::move(id))
                   .role(gui::Role::Button)
                   .selected(selected)
                   .flex()
                   .items_center()
                   .h(gui::px(28))
                   .rounded(6)
                   .border(1)
                   .border_color(gui_kit::theme_color(app, selected ? "primary.background" : "border"))
                   .cursor_pointer();
    if (selected)
        std::move(box).bg(ui::ui_palette(app).selection).text_color(gui_kit::theme_color(app, "foreground"));
    return box;
}

}  // namespace

gui::AnyElement letter_toggle(std::string id, std::string_view letter, bool selected, gui::BoxedAction action,
                              gui::App& app) {
    const std::string shown(letter.substr(0, 1));
    auto glyph = gui::div();
    if (shown == "B")
        std::move(glyph).font_weight(800);
    else if (shown == "I")
        std::move(glyph).italic();
    else if (shown == "U")
        std::move(glyph).underline();
    return toggle_box(std::move(id), selected, app)
        .label(shown)
        .w(gui::px(28))
        .justify_center()
        .text_size(gui::px(13))
        .child(std::move(glyph).child_text(shown))
        .on_click([action = std::move(action)](const gui::ClickEvent&, gui::Window& window, gui::App& a) {
            if (!action.empty()) window.dispatch_erased_action(action.type(), action.data(), a);
        })
        .into_element();
}

gui::AnyElement label_toggle(std::string id, std::string label, bool selected, gui::WeakEntity<Editor> editor,
                             CharSetter setter, gui::App& app) {
    return toggle_box(std::move(id), selected, app)
        .label(label)
        .flex_row()
        .p_x(gui::px(8))
        .text_size(gui::px(12))
        .child_text(std::move(label))
        .on_click([editor = std::move(editor), setter = std::move(setter), value = !selected](
                      const gui::ClickEvent&, gui::Window& window, gui::App& a) {
            (void)update_editor(editor, window, a, [&](Editor& e, gui::Window& w, EditorContext& cx) {
                design::apply_char_setting(e, setter, value, w, cx);
            });
        })
        .into_element();
}

}  // namespace quirel_app::editor::inspector
