#include "quirel_app/editor/canvas/palette_dialog.hpp"

namespace quirel_app::editor::canvas_edit {

gui_kit::DialogOptions palette_dialog_builder(gui::AnyView palette) {
    gui_kit::DialogOptions options;
    options.top_offset = kPaletteTop;
    options.width = kPaletteWidth;
    options.content = [palette = std::move(palette)](gui::Window& window, gui::App& app) {
        return palette.render(window, app);
    };
    return options;
}

}  // namespace quirel_app::editor::canvas_edit
