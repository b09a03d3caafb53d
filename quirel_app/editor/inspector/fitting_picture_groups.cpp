#include <string>
#include <utility>
#include <variant>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/design/story_fitting.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/inspector/design_groups.hpp"
#include "quirel_app/editor/options/editor_options.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/lookup.hpp"
#include "ui/palette.hpp"

namespace quirel_app::editor::inspector {
namespace {

using texts::Catalogue;

gui::AnyElement muted_note(std::string text, gui::App& app) {
    return gui::div()
        .text_size(gui::px(12))
        .text_color(gui_kit::theme_color(app, "muted.foreground"))
        .child_text(std::move(text))
        .into_element();
}

// Outlined, so that the tab's buttons read as lighter than "fits-pages", the warning's main way out.
gui_kit::Button design_button(std::string id, std::string label) {
    return gui_kit::button(std::move(id)).label(std::move(label)).style(gui_kit::ButtonStyle::Outlined);
}

}  // namespace

gui::AnyElement design_fitting_group(Editor&, layout::model::Id story, gui::Window&, EditorContext& cx) {
    gui::App& app = cx.app();
    const Catalogue& t = texts::current_texts<Catalogue>();
    const gui::Rgba alert = ui::ui_palette(app).danger;
    const auto weak = cx.weak_entity();
    auto heading =
        gui::div()
            .flex_row()
            .items_center()
            .gap(gui::px(6))
            .text_size(gui::px(13))
            .font_weight(600)
            .child(gui::div().text_color(alert).child(gui_kit::icon("icons/triangle-alert.svg", 14)))
            .child_text(std::string(t.dtab_not_fitting));
    auto choices = gui::div()
                       .flex_row()
                       .items_center()
                       .flex_wrap()
                       .gap(gui::px(6))
                       .child(gui_kit::button("fits-pages")
                                  .label(std::string(t.dtab_add_pages))
                                  .on_click([weak](gui::Window& window, gui::App& a) {
                                      (void)update_editor(weak, window, a,
                                                          [](Editor& e, gui::Window& w, EditorContext& ecx) {
                                                              on_autoflow(e, quirel::Autoflow{}, w, ecx);
                                                          });
                                  })
                                  .into_element())
                       .child(design_button("fits-grow", std::string(t.dtab_taller_frame))
                                  .on_click(design::on_fits_grow(weak, story))
                                  .into_element())
                       .child(design_button("fits-shrink", std::string(t.dtab_smaller_text))
                                  .on_click(design::on_fits_shrink(weak, story))
                                  .into_element());
    return gui::div()
        .id("design-fitting-group")
        .flex_col()
        .m(gui::px(12))
        .p(gui::px(12))
        .gap(gui::px(8))
        .rounded(12)
        .bg(alert.scale_alpha(0.1f))
        .child(std::move(heading))
        .child(muted_note(std::string(t.dtab_not_fitting_body), app))
        .child(std::move(choices))
        .into_element();
}

gui::AnyElement design_picture_group(Editor& editor, const layout::model::Item& frame, gui::Window&,
                                     EditorContext& cx) {
    gui::App& app = cx.app();
    const Catalogue& t = texts::current_texts<Catalogue>();
    const auto* picture = std::get_if<layout::model::ImageFrame>(&frame.kind);
    const std::optional<layout::model::Id> asset = picture ? picture->asset : std::nullopt;
    const auto fit = static_cast<std::uint8_t>(picture ? picture->fit : layout::model::ImageFit::Manual);

    auto group = widgets::section_title(std::string(t.dtab_picture), app).id("design-picture-group");
    const doc_format::DocumentState* state = current_step_document(editor);
    if (asset && state)
        for (const auto& found : state->layout.assets)
            if (found.id == *asset) {
                std::move(group).child(muted_note(
                    texts::fill_placeholders(t.dtab_picture_info, {{"name", found.name},
                                                                   {"width", std::to_string(found.width)},
                                                                   {"height", std::to_string(found.height)}}),
                    app));
                break;
            }
    std::move(group).child(
        design_button("pic-place", std::string(asset ? t.dtab_replace_picture : t.dtab_place_picture))
            .icon("icons/image.svg")
            .action(gui::BoxedAction::of(quirel::Place{}))
            .into_element());
    std::move(group).child(widgets::labeled_element_row(
        std::string(t.dtab_picture_fit),
        widgets::option_group<std::uint8_t>(
            app, widgets::option_items<std::uint8_t>(widgets::OptionSet::design_1), fit,
            options::pic_fit_chosen(cx.weak_entity()), "pic-fit", widgets::option_colors(app)),
        app));
    std::move(group).child(
        widgets::icon_label_button("pic-frame", std::string(t.bars_frame_to_picture), std::nullopt, app)
            .on_click([](const gui::ClickEvent&, gui::Window& window, gui::App& a) {
                window.dispatch_action(quirel::FitFrame{}, a);
            }));
    return std::move(group).into_element();
}

}  // namespace quirel_app::editor::inspector
