#include <string>

#include "gui/div.hpp"
#include "gui_kit/scroll_view.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/handlers/view_closures.hpp"
#include "quirel_app/editor/options/sheet_options.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/views/tool_sheet_views.hpp"
#include "quirel_app/editor/widgets/glyph_cell.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "texts/areas/tools.hpp"
#include "texts/lookup.hpp"
#include "texts/ui_catalogue.hpp"

namespace quirel_app::editor::sheets {

gui::AnyElement glyph_sheet_render(glyphs::GlyphSheet& sheet, gui::Window&,
                                   gui::Context<glyphs::GlyphSheet>& cx) {
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::ToolsTexts>();
    const auto& set_row = widgets::option_set(widgets::OptionSet::glyphs);
    const auto listener = options::glyph_set_chosen(
        options::Fields<options::GlyphSheetFields>(cx.weak_entity(), &glyphs::GlyphSheet::glyph_set));
    gui::Rgba hover = gui_kit::theme_color(app, "foreground");
    hover.a *= 0.07f;

    auto cells = gui::div().flex_row().flex_wrap();
    for (char32_t c : glyph_set_characters(sheet))
        std::move(cells).child(widgets::glyph_cell(c, hover, glyph_cell_clicked));
    std::vector<gui::AnyElement> rows;
    rows.push_back(sheet_note(std::string(t.tools_glyphs_description), app).into_element());
    rows.push_back(widgets::option_group(app, widgets::option_items<std::uint8_t>(widgets::OptionSet::glyphs),
                                         sheet.glyph_set.set, listener, set_row.prefix,
                                         widgets::option_colors(app)));
    rows.push_back(gui::div()
                       .border(1)
                       .border_color(gui_kit::theme_color(app, "border"))
                       .rounded(8)
                       .overflow_hidden()
                       .font_family({sheet.font_name})
                       .child(gui_kit::ScrollView::up_to("glyph-grid", 298)
                                  .child(gui::div().p(gui::px(4)).child(std::move(cells))))
                       .into_element());
    return sheet_frame(
        std::string(t.tools_glyphs_title), std::move(rows),
        sheet_close_button("glyphs-done", std::string(texts::current_texts<texts::UiCatalogue>().done), app),
        app);
}

}  // namespace quirel_app::editor::sheets
