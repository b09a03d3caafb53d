#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gui/app.hpp"
#include "gui/subscription.hpp"
#include "gui/view.hpp"
#include "gui_kit/input_state.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/editor_services.hpp"

namespace quirel_app::editor {

// A text input of the component kit holding `text`.
inline gui::Entity<gui_kit::InputState> new_text_input(gui::App& app, bool multi_line, std::string text) {
    return app.new_entity<gui_kit::InputState>([&](gui::Context<gui_kit::InputState>&) {
        gui_kit::InputState input(app, multi_line);
        input.set_text(std::move(text));
        return input;
    });
}

// The sheet as an entity in the window's dialog layer, `width` wide. `build` may subscribe the new
// entity to its inputs.
template <typename Sheet, typename Build>
gui::Entity<Sheet> open_sheet(Editor& editor, Sheet sheet, float width, gui::Window& window,
                              EditorContext& cx, Build&& build) {
    gui::App& app = cx.app();
    auto entity = app.new_entity<Sheet>([&](gui::Context<Sheet>& scx) {
        build(sheet, scx);
        return std::move(sheet);
    });
    if (editor.services && editor.services->open_sheet_dialog)
        editor.services->open_sheet_dialog(gui::AnyView(entity), width, window, app);
    return entity;
}

template <typename Sheet>
gui::Entity<Sheet> open_sheet(Editor& editor, Sheet sheet, float width, gui::Window& window,
                              EditorContext& cx) {
    return open_sheet(editor, std::move(sheet), width, window, cx, [](Sheet&, gui::Context<Sheet>&) {});
}

// Every event of the input redraws the sheet; the subscription lives as long as the sheet's copy of it.
template <typename Sheet>
std::shared_ptr<gui::Subscription> redraw_on_input(const gui::Entity<gui_kit::InputState>& input,
                                                   gui::Context<Sheet>& cx) {
    std::function<void(Sheet&, gui::Entity<gui_kit::InputState>, const gui_kit::InputEvent&,
                       gui::Context<Sheet>&)>
        redraw = [](Sheet&, gui::Entity<gui_kit::InputState>, const gui_kit::InputEvent&,
                    gui::Context<Sheet>& scx) { scx.notify(); };
    return std::make_shared<gui::Subscription>(
        cx.template subscribe<gui_kit::InputEvent, gui_kit::InputState>(input, std::move(redraw)));
}

// Runs `f` on the editor once the current event is over; nothing when the window or editor has gone.
template <typename F>
void defer_on_editor(gui::WeakEntity<Editor> editor, gui::WindowId window, gui::App& app, F f) {
    app.defer([editor, window, f = std::move(f)](gui::App& later) mutable {
        gui::Window* w = later.window(window);
        if (!w) return;
        (void)update_editor(editor, *w, later,
                            [&](Editor& e, gui::Window& ww, EditorContext& ecx) { f(e, ww, ecx); });
    });
}

}  // namespace quirel_app::editor
