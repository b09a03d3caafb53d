#include "ui/focus.hpp"

namespace ui {

gui::FocusHandle keyed_focus_handle(const gui::ElementId& id, gui::Window& window, gui::App& app) {
    struct Slot {
        gui::FocusHandle handle;
    };
    return window.use_keyed_state<Slot>(id, [&] { return Slot{app.new_focus_handle().tab_stop(true)}; })
        ->handle;
}

}  // namespace ui
