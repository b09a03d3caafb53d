#include <string>

#include "gui/div.hpp"
#include "gui_kit/scroll_view.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/command_catalogue.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/views/tool_sheet_views.hpp"
#include "texts/areas/window.hpp"
#include "texts/lookup.hpp"
#include "ui/components/kbd.hpp"

namespace quirel_app::editor::sheets {
namespace {

gui::AnyElement shortcut_row(const CommandRow& row, gui::App& app) {
    return gui::div()
        .flex_row()
        .items_center()
        .h(gui::px(28))
        .gap(gui::px(8))
        .child(gui::div()
                   .grow()
                   .shrink(1)
                   .min_w(gui::px(0))
                   .text_size(gui::px(13))
                   .whitespace_nowrap()
                   .text_ellipsis()
                   .child_text(std::string(row.title)))
        .child(gui::div()
                   .shrink(0)
                   .p_x(gui::px(6))
                   .rounded(4)
                   .bg(gui_kit::theme_color(app, "muted.background"))
                   .text_size(gui::px(12))
                   .child_text(ui::keystroke_symbols(row.keys)))
        .into_element();
}

}  // namespace

gui::AnyElement shortcuts_render(Shortcuts&, gui::Window&, gui::Context<Shortcuts>& cx) {
    gui::App& app = cx.app();
    auto grid = gui::div().grid(2).gap_x(gui::px(24));
    for (const CommandRow& row : command_catalogue())
        if (!row.keys.empty()) std::move(grid).child(shortcut_row(row, app));
    return gui::div()
        .w(gui::percent(100))
        .flex_col()
        .gap(gui::px(8))
        .child(sheet_title(std::string(texts::current_texts<texts::WindowTexts>().win_menu_shortcuts), app))
        .child(gui_kit::ScrollView::up_to("shortcuts-scroll", 520).child(std::move(grid)))
        .into_element();
}

}  // namespace quirel_app::editor::sheets
