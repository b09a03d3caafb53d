#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/design/look_controls.hpp"
#include "quirel_app/editor/design/swatch_controls.hpp"
#include "quirel_app/editor/inspector/inspector.hpp"
#include "quirel_app/editor/inspector/swatch_look.hpp"
#include "quirel_app/editor/inspector/swatch_row.hpp"
#include "quirel_app/editor/numbers.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/plural_catalogue.hpp"
#include "ui/interface_mode.hpp"

namespace quirel_app::editor::inspector {

namespace {

using texts::Catalogue;

std::string length_text(double points, doc_format::Units unit) {
    return format_number(units_decimals(unit), points / points_per_unit(unit)) + " " +
           std::string(units_label(unit));
}

gui::Div button_row() {
    return gui::div().flex_row().items_center().flex_wrap().gap(gui::px(6));
}

std::string document_summary(const layout::model::Document& document, doc_format::Units unit) {
    const layout::model::Setup& setup = document.setup;
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(document.pages.size(), UINT32_MAX));
    return texts::fill_placeholders(
        texts::plural_text(texts::current_texts<texts::PluralCatalogue>().document_summary, count),
        {{"size", format_size_in_units(unit, setup.width, setup.height)},
         {"margins", length_text(setup.margins.top, unit)},
         {"bleed", length_text(setup.bleed.top, unit)}});
}

}  // namespace

gui::AnyElement design_document_group(Editor& editor, gui::Window&, EditorContext& cx) {
    const doc_format::DocumentState* current = current_step_document(editor);
    const doc_format::DocumentState* shown = view_document(editor);
    if (!current || !shown) return gui::div().into_element();
    gui::App& app = cx.app();
    const Catalogue& text = texts::current_texts<Catalogue>();
    return widgets::section_title(std::string(text.inspobj_document), app)
        .child(gui::div()
                   .text_size(gui::px(13))
                   .line_height(gui::px(18))
                   .text_color(gui_kit::theme_color(app, "muted.foreground"))
                   .child_text(document_summary(current->layout, shown->settings->units)))
        .child(button_row()
                   .child(gui_kit::button("doc-setup")
                              .label(std::string(text.win_menu_document_setup))
                              .on_click(design::doc_setup_clicked()))
                   .child(gui_kit::button("doc-place")
                              .icon("icons/image.svg")
                              .label(std::string(text.bars_place_picture))
                              .on_click(design::place_clicked())))
        .into_element();
}

gui::AnyElement design_colours_group(Editor& editor, gui::Window&, EditorContext& cx) {
    const doc_format::DocumentState* current = current_step_document(editor);
    if (!current) return gui::div().into_element();
    gui::App& app = cx.app();
    const Catalogue& text = texts::current_texts<Catalogue>();
    const bool advanced = ui::interface_mode(app) != 0;
    auto list = gui::div().flex_col().gap(gui::px(2));
    for (const layout::model::Swatch* swatch : book_swatches(current->layout.swatches))
        std::move(list).child(swatch_row(*swatch, cx.weak_entity(), advanced, app));
    return widgets::section_title(std::string(text.inspobj_colours), app)
        .child(std::move(list))
        .child(button_row()
                   .child(widgets::icon_label_button("swatch-new", std::string(text.inspobj_new_colour),
                                                     gui_kit::icon_index("icons/plus.svg"), app)
                              .on_click(design::on_swatch_new(cx.weak_entity())))
                   .child(widgets::icon_label_button("swatch-unused", std::string(text.inspobj_delete_unused),
                                                     std::nullopt, app)
                              .on_click(design::on_delete_unused_swatches(cx.weak_entity()))))
        .into_element();
}

}  // namespace quirel_app::editor::inspector
