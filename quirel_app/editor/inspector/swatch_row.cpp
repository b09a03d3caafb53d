#include "quirel_app/editor/inspector/swatch_row.hpp"

#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui_kit/theme.hpp"
#include "layout/model/swatch_label.hpp"
#include "quirel_app/editor/design/swatch_controls.hpp"
#include "quirel_app/editor/inspector/swatch_look.hpp"
#include "quirel_app/editor/widgets/chips.hpp"
#include "texts/areas/design.hpp"
#include "texts/areas/inspector_object.hpp"
#include "ui/widgets/icon_button.hpp"

namespace quirel_app::editor::inspector {

namespace model = layout::model;

namespace {

std::string_view model_label(const model::Color& colour) {
    const auto& text = texts::current_texts<texts::InspectorObjectTexts>();
    if (std::holds_alternative<model::Spot>(colour)) return text.inspobj_spot_colour;
    const model::Process& process = std::get<model::Process>(colour);
    if (std::holds_alternative<model::Rgb>(process)) return text.inspobj_model_rgb;
    if (std::holds_alternative<model::Cmyk>(process)) return text.inspobj_model_cmyk;
    return {};
}

}  // namespace

gui::AnyElement swatch_row(const model::Swatch& swatch, gui::WeakEntity<Editor> editor, bool advanced,
                           gui::App& app) {
    const std::string id = std::to_string(swatch.id);
    auto row = gui::div()
                   .id(gui::ElementId("swatch-row-" + id))
                   .flex_row()
                   .items_center()
                   .h(gui::px(28))
                   .p_x(gui::px(4))
                   .gap(gui::px(8))
                   .rounded(6)
                   .cursor_pointer()
                   .hover(gui::style().bg(gui_kit::theme_color(app, "foreground").scale_alpha(0.05f)))
                   .on_click(design::on_swatch_row(editor, swatch.id))
                   .child(widgets::swatch_chip(gui::ElementId("swatch-chip-" + id),
                                               screen_colour(swatch.color), 18, false, app))
                   .child(gui::div()
                              .grow()
                              .shrink(1)
                              .basis(gui::percent(0))
                              .min_w(gui::px(0))
                              .text_size(gui::px(13))
                              .overflow_hidden()
                              .text_ellipsis()
                              .whitespace_nowrap()
                              .child_text(model::swatch_label(swatch)));
    if (advanced)
        std::move(row).child(gui::div()
                                 .text_size(gui::px(12))
                                 .text_color(gui_kit::theme_color(app, "muted.foreground"))
                                 .child_text(std::string(model_label(swatch.color))));
    if (!swatch.locked) {
        auto remove = design::on_swatch_delete(std::move(editor), swatch.id);
        std::move(row).child(ui::widgets::IconButton{
            .icon = gui::svg().path("icons/trash.svg"),
            .id = gui::ElementId("swatch-del-" + id),
            .tooltip_text = std::string(texts::current_texts<texts::DesignTexts>().design_delete_colour_hint),
            .on_click = std::make_shared<const ui::widgets::ClickCallback>(std::move(remove))});
    }
    return std::move(row).into_element();
}

}  // namespace quirel_app::editor::inspector
