#include "quirel_app/editor/sheets/numbers_sheet.hpp"

#include "gui/div.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/editor_services.hpp"

namespace quirel_app::editor::sheets {

gui::AnyElement NumbersSheet::render(gui::Window& window, gui::Context<NumbersSheet>& cx) {
    return draw ? draw(*this, window, cx) : gui::div().into_element();
}

void open_numbers_sheet(Editor& editor, NumbersSheet sheet, gui::Window& window, EditorContext& cx) {
    if (!editor.services || !editor.services->open_sheet_dialog) return;
    gui::App& app = cx.app();
    auto entity = app.new_entity<NumbersSheet>([&](gui::Context<NumbersSheet>&) { return std::move(sheet); });
    editor.services->open_sheet_dialog(gui::AnyView(entity), numbers_sheet_width, window, app);
}

std::function<void(std::span<const double>, gui::Window&, gui::App&)> deferred_apply(
    Editor& editor, EditorContext& cx,
    std::function<void(Editor&, std::span<const double>, gui::Window&, EditorContext&)> f) {
    return [handle = cx.weak_entity(), id = editor.window, f = std::move(f)](std::span<const double> values,
                                                                             gui::Window&, gui::App& app) {
        app.defer([handle, id, f, kept = std::vector<double>(values.begin(), values.end())](gui::App& later) {
            gui::Window* window = later.window(id);
            if (!window) return;
            (void)update_editor(handle, *window, later,
                                [&](Editor& e, gui::Window& w, EditorContext& ecx) { f(e, kept, w, ecx); });
        });
    };
}

}  // namespace quirel_app::editor::sheets
