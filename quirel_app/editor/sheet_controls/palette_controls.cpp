#include "quirel_app/editor/sheet_controls/palette_controls.hpp"

#include <string>

#include "gui_kit/root.hpp"
#include "quirel_app/editor/commands/prompt_edits.hpp"

namespace quirel_app::editor::sheet_controls {

bool run_palette_query(std::string_view query, const PaletteRows& rows, gui::Window& window, gui::App& app) {
    for (std::size_t row = 0; row < rows.actions.size(); ++row) {
        if (!rows.matches || !rows.matches(row, query)) continue;
        const gui::BoxedAction action = rows.actions[row];
        gui_kit::close_top_dialog(window, app);
        (void)window.dispatch_erased_action(action.type(), action.data(), app);
        return true;
    }
    return false;
}

Click confirm_cell_text(gui::WeakEntity<Editor> editor, CellSelection cell,
                        gui::Entity<gui_kit::InputState> text) {
    return [editor = std::move(editor), cell, text = std::move(text)](gui::Window& window, gui::App& app) {
        std::string typed = text ? text.read(app).text() : std::string();
        defer_on_editor(editor, window.id(), app,
                        [cell, typed = std::move(typed)](Editor& e, gui::Window& w, EditorContext& cx) {
                            commands::set_cell_text(e, cell, typed, w, cx);
                        });
    };
}

}  // namespace quirel_app::editor::sheet_controls
