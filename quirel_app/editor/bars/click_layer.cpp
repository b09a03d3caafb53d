#include "quirel_app/editor/bars/click_layer.hpp"

#include "quirel_app/editor/listeners/element_listeners.hpp"

namespace quirel_app::editor::bars {

gui::Div click_layer(gui::WeakEntity<Editor> editor,
                     std::function<void(Editor&, gui::Window&, EditorContext&)> click,
                     std::function<gui::AnyElement(gui::Window&, gui::App&)> tooltip) {
    return gui::div()
        .absolute()
        .top(gui::px(0))
        .left(gui::px(0))
        .size_full()
        .cursor_pointer()
        .tooltip(std::move(tooltip))
        .on_click(listeners::editor_element_listener<gui::ClickEvent>(
            std::move(editor), [click = std::move(click)](Editor& e, const gui::ClickEvent&, gui::Window& w,
                                                          EditorContext& cx) { click(e, w, cx); }));
}

}  // namespace quirel_app::editor::bars
