#include "quirel_app/editor/sheets/frame/sheet_dialog.hpp"

#include <memory>
#include <utility>
#include <variant>

#include "gui/div.hpp"
#include "gui_kit/actions.hpp"
#include "gui_kit/layers.hpp"

namespace quirel_app::editor::sheets {

gui_kit::DialogOptions sheet_dialog_content(gui::AnyView sheet, float width) {
    gui_kit::DialogOptions options;
    options.width = width;
    options.content = [sheet = std::move(sheet)](gui::Window&, gui::App&) {
        auto frame = gui::div().p(gui::px(sheet_dialog_padding)).child(sheet.into_element()).into_element();
        auto bounds = std::make_shared<gui::Bounds>();
        // A press in the sheet applies the focused field's typing first, as the field's Enter does: the
        // field hears of its blur only after the next frame, and a tap's release, which presses the
        // button, comes before that.
        auto apply_typing = [bounds](const gui::MouseEvent& e, gui::DispatchPhase phase, gui::Window& w,
                                     gui::App& a) {
            const auto* down = std::get_if<gui::MouseDownEvent>(&e);
            if (down && phase == gui::DispatchPhase::Capture && bounds->contains(down->position))
                (void)w.dispatch_action(gui_kit::Apply{}, a);
        };
        return gui::AnyElement(
            std::make_unique<gui_kit::BoundsProbe>(std::move(frame), bounds, std::move(apply_typing)));
    };
    return options;
}

void open_sheet_dialog(gui::AnyView sheet, float width, gui::Window& window, gui::App& app) {
    (void)gui_kit::open_dialog(window, app, sheet_dialog_content(std::move(sheet), width));
}

void close_sheet_dialog(gui::Window& window, gui::App& app) {
    (void)gui_kit::close_top_dialog(window, app);
}

}  // namespace quirel_app::editor::sheets
