#include "quirel_app/editor/ink_plates/views/ink_sheet_view.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/options/sheet_options.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "texts/areas/sheets_export.hpp"
#include "texts/lookup.hpp"
#include "texts/ui_catalogue.hpp"
#include "ui/palette.hpp"

namespace quirel_app::editor::ink_plates {
namespace {

constexpr float preview_box_height = 480;

gui::AnyElement plate_chooser(const InkSheet& sheet, gui::Context<InkSheet>& cx) {
    std::vector<widgets::OptionItem<std::uint8_t>> items;
    // The plate list holds at most five process plates and 32 spot ones, so a byte indexes it.
    for (std::size_t i = 0; i < sheet.plates.size(); ++i)
        items.push_back({sheet.plates[i].label, static_cast<std::uint8_t>(i)});
    gui::App& app = cx.app();
    return gui::div()
        .id(gui::ElementId("ink-plates"))
        .flex_row()
        .overflow_x_scroll()
        .child(widgets::option_group(app, items, static_cast<std::uint8_t>(sheet.chosen),
                                     options::ink_plate_chosen(cx.weak_entity()), "ink-plate",
                                     widgets::option_colors(app)))
        .into_element();
}

gui::AnyElement preview_box(const PlatePreview& preview, gui::App& app) {
    auto box = gui::div()
                   .id(gui::ElementId("ink-preview"))
                   .w(gui::percent(100))
                   .h(gui::px(preview_box_height))
                   .rounded(8)
                   .border(1)
                   .border_color(ui::ui_palette(app).border)
                   .bg(gui_kit::theme_color(app, "muted.background"))
                   .overflow_hidden();
    if (preview.picture && *preview.picture)
        std::move(box).child(gui::img(*preview.picture)
                                 .size(gui::percent(100), gui::percent(100))
                                 .fit(gui::ObjectFit::Contain));
    return std::move(box).into_element();
}

}  // namespace

gui::AnyElement ink_sheet_render(InkSheet& sheet, gui::Window&, gui::Context<InkSheet>& cx) {
    gui::App& app = cx.app();
    const texts::SheetsExportTexts& text = texts::current_texts<texts::SheetsExportTexts>();
    const bool all_inks = sheet.chosen < sheet.plates.size() &&
                          std::holds_alternative<AllInks>(sheet.plates[sheet.chosen].plate);

    std::vector<gui::AnyElement> rows;
    rows.push_back(plate_chooser(sheet, cx));
    rows.push_back(preview_box(sheet.preview, app));
    rows.push_back(
        sheets::sheet_note(std::string(all_inks ? text.ink_sheet_all_note : text.ink_sheet_plate_note), app)
            .into_element());
    return sheets::sheet_frame(
        std::string(text.ink_sheet_title), std::move(rows),
        sheets::sheet_close_button("ink-done", std::string(texts::current_texts<texts::UiCatalogue>().done),
                                   app),
        app);
}

}  // namespace quirel_app::editor::ink_plates
