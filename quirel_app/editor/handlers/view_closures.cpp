#include "quirel_app/editor/handlers/view_closures.hpp"

#include "gui_kit/root.hpp"
#include "quirel_app/editor/commands/prompt_edits.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor {

void palette_row_clicked(const gui::BoxedAction& action, gui::Window& window, gui::App& app) {
    const gui::BoxedAction kept = action;
    gui_kit::close_top_dialog(window, app);
    window.dispatch_erased_action(kept.type(), kept.data(), app);
}

void glyph_cell_clicked(char32_t code_point, gui::Window& window, gui::App& app) {
    app.defer([id = window.id(), code_point](gui::App& later) {
        gui::Window* w = later.window(id);
        auto editor = active_editor(later);
        if (!w || !editor) return;
        (void)update_editor(editor->downgrade(), *w, later,
                            [&](Editor& e, gui::Window& ew, EditorContext& cx) {
                                if (e.window == ew.id()) commands::insert_glyph(e, code_point, ew, cx);
                            });
    });
}

}  // namespace quirel_app::editor
