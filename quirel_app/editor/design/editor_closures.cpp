#include "quirel_app/editor/design/editor_closures.hpp"

namespace quirel_app::editor::design {

NumChange editor_number(gui::WeakEntity<Editor> editor, EditorBody<double> body) {
    return [editor = std::move(editor), body = std::move(body)](double value, gui::Window& window,
                                                                gui::App& app) {
        // A released editor: "entity released" is dropped.
        (void)update_editor(editor, window, app,
                            [&](Editor& e, gui::Window& w, EditorContext& cx) { body(e, value, w, cx); });
    };
}

Toggle editor_toggle(gui::WeakEntity<Editor> editor, EditorBody<bool> body) {
    return [editor = std::move(editor), body = std::move(body)](bool on, gui::Window& window, gui::App& app) {
        (void)update_editor(editor, window, app,
                            [&](Editor& e, gui::Window& w, EditorContext& cx) { body(e, on, w, cx); });
    };
}

Click editor_click(gui::WeakEntity<Editor> editor, EditorBody<const gui::ClickEvent&> body) {
    return [editor = std::move(editor), body = std::move(body)](const gui::ClickEvent& event,
                                                                gui::Window& window, gui::App& app) {
        (void)update_editor(editor, window, app,
                            [&](Editor& e, gui::Window& w, EditorContext& cx) { body(e, event, w, cx); });
    };
}

Select editor_select(gui::WeakEntity<Editor> editor, EditorBody<> body) {
    return [editor = std::move(editor), body = std::move(body)](gui::Window& window, gui::App& app) {
        (void)update_editor(editor, window, app,
                            [&](Editor& e, gui::Window& w, EditorContext& cx) { body(e, w, cx); });
    };
}

}  // namespace quirel_app::editor::design
