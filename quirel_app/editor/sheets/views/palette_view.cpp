#include <string>
#include <utility>

#include "gui/div.hpp"
#include "gui_kit/text_input.hpp"
#include "quirel_app/editor/command_catalogue.hpp"
#include "quirel_app/editor/handlers/view_closures.hpp"
#include "quirel_app/editor/sheet_controls/palette_controls.hpp"
#include "quirel_app/editor/sheets/views/tool_sheet_views.hpp"
#include "quirel_app/editor/widgets/list_rows.hpp"

namespace quirel_app::editor::sheets {

gui::AnyElement palette_render(Palette& palette, gui::Window&, gui::Context<Palette>& cx) {
    gui::App& app = cx.app();
    const std::string query = palette.input.read(app).text();
    auto list = gui::div().flex_col().gap(gui::px(2));
    std::size_t shown = 0;
    for (CommandRow& row : command_catalogue()) {
        if (shown == palette_rows_shown) break;
        if (!command_matches(row, query)) continue;
        widgets::PaletteCommand command{std::string(row.title), std::string(row.search_terms),
                                        std::string(row.keys)};
        widgets::RowAction run = [action = std::move(row.command)](std::size_t, gui::Window& w, gui::App& a) {
            palette_row_clicked(action, w, a);
        };
        std::move(list).child(widgets::palette_row(command, shown, std::move(run), app));
        ++shown;
    }
    return gui::div()
        .key_context("QuirelPalette")
        .flex_col()
        .gap(gui::px(8))
        .child(gui_kit::TextInput("palette-query", palette.input))
        .child(std::move(list))
        .into_element();
}

void run_palette(std::string_view query, gui::Window& window, gui::App& app) {
    const std::vector<CommandRow> catalogue = command_catalogue();
    sheet_controls::PaletteRows rows;
    rows.actions.reserve(catalogue.size());
    for (const CommandRow& row : catalogue) rows.actions.push_back(row.command);
    rows.matches = [&catalogue](std::size_t row, std::string_view typed) {
        return command_matches(catalogue[row], typed);
    };
    (void)sheet_controls::run_palette_query(query, rows, window, app);
}

}  // namespace quirel_app::editor::sheets
