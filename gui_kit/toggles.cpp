#include "gui_kit/toggles.hpp"

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/theme.hpp"

namespace gui_kit {

namespace {

struct Toggle {
    std::string id;
    bool on;
    std::string label;
    OnToggle on_toggle;
    bool disabled;
    bool is_switch;

    gui::AnyElement render(gui::Window& window, gui::App& app) {
        struct State {
            gui::FocusHandle focus;
        };
        auto state = window.use_keyed_state<State>(gui::ElementId(id + "-state"),
                                                   [&] { return State{app.new_focus_handle()}; });
        const gui::Rgba primary = theme_color(app, "primary.background");
        gui::Div mark;
        if (is_switch) {
            mark = gui::div()
                       .w(gui::px(32))
                       .h(gui::px(18))
                       .flex_none()
                       .rounded(9)
                       .p(gui::px(2))
                       .flex_row()
                       .justify(on ? gui::Justify::End : gui::Justify::Start)
                       .bg(on ? primary : theme_color(app, "switch.background"))
                       .child(gui::div().size(gui::px(14)).rounded(7).bg(theme_color(app, "background")));
        } else {
            mark = gui::div()
                       .size(gui::px(16))
                       .flex_none()
                       .rounded(4)
                       .border(1)
                       .border_color(on ? primary : theme_color(app, "input.border"))
                       .items_center()
                       .justify_center()
                       .text_color(theme_color(app, "primary.foreground"));
            if (on) std::move(mark).bg(primary).child(icon("icons/check.svg", 12));
        }
        auto box = gui::div()
                       .relative()
                       .flex_row()
                       .items_center()
                       .gap(gui::px(8))
                       .h(gui::px(24))
                       .rounded(4)
                       .text_size(gui::px(13))
                       .child(std::move(mark));
        if (!label.empty()) std::move(box).child_text(label);
        // The mark's own boxes are opaque to the pointer, so the control listens on a cover laid
        // over the mark and the label.
        auto cover = gui::div()
                         .id(gui::ElementId(id))
                         .role(is_switch ? gui::Role::Switch : gui::Role::Checkbox)
                         .label(label)
                         .toggled(on)
                         .disabled(disabled)
                         .absolute()
                         .inset(gui::px(0))
                         .rounded(4);
        if (disabled) return std::move(box).opacity(0.5f).child(std::move(cover)).into_element();
        return std::move(box)
            .child(std::move(cover)
                       .cursor_pointer()
                       .track_focus(state->focus)
                       .focus_visible(gui::style().shadow(focus_ring(app)))
                       .on_click(
                           [f = on_toggle, on = on](const gui::ClickEvent&, gui::Window& w, gui::App& app) {
                               if (f) f(!on, w, app);
                           }))
            .into_element();
    }
};

}  // namespace

gui::AnyElement checkbox(std::string id, bool checked, std::string label, OnToggle on_toggle, bool disabled) {
    return gui::component(
        Toggle{std::move(id), checked, std::move(label), std::move(on_toggle), disabled, false});
}

gui::AnyElement switch_toggle(std::string id, bool on, std::string label, OnToggle on_toggle, bool disabled) {
    return gui::component(Toggle{std::move(id), on, std::move(label), std::move(on_toggle), disabled, true});
}

}  // namespace gui_kit
