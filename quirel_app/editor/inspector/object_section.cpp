#include <string>
#include <utility>
#include <variant>

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui_kit/icons.hpp"
#include "quirel_app/editor/actions/catalogue.hpp"
#include "quirel_app/editor/bars/geometry_fields.hpp"
#include "quirel_app/editor/design/look_controls.hpp"
#include "quirel_app/editor/inspector/inspector.hpp"
#include "quirel_app/editor/inspector/object_groups.hpp"
#include "quirel_app/editor/inspector/wrap_section.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/catalogue.hpp"
#include "ui/interface_mode.hpp"
#include "ui/widgets/icon_button.hpp"

namespace quirel_app::editor::inspector {

namespace model = layout::model;

namespace {

using texts::Catalogue;

template <typename Action>
gui::AnyElement align_button(std::string id, std::string icon, std::string_view tip) {
    return ui::widgets::IconButton{.icon = gui::svg().path(std::move(icon)),
                                   .id = gui::ElementId(std::move(id)),
                                   .tooltip_text = std::string(tip),
                                   .action = gui::BoxedAction::of(Action{})}
        .into_element();
}

gui::AnyElement align_row(gui::App& app) {
    const Catalogue& text = texts::current_texts<Catalogue>();
    auto row = gui::div()
                   .flex_row()
                   .items_center()
                   .gap(gui::px(2))
                   .child(align_button<quirel::AlignLeft>("al-left", "icons/align-start-vertical.svg",
                                                          text.win_menu_align_left))
                   .child(align_button<quirel::AlignHCenter>("al-hc", "icons/align-center-vertical.svg",
                                                             text.win_menu_align_hcenter))
                   .child(align_button<quirel::AlignRight>("al-right", "icons/align-end-vertical.svg",
                                                           text.win_menu_align_right))
                   .child(align_button<quirel::AlignTop>("al-top", "icons/align-start-horizontal.svg",
                                                         text.win_menu_align_top))
                   .child(align_button<quirel::AlignVCenter>("al-vc", "icons/align-center-horizontal.svg",
                                                             text.win_menu_align_vcenter))
                   .child(align_button<quirel::AlignBottom>("al-bottom", "icons/align-end-horizontal.svg",
                                                            text.win_menu_align_bottom));
    return widgets::labeled_div_row(std::string(text.win_menu_align), std::move(row), app);
}

gui::AnyElement arrange_button(std::string id, std::string_view label, std::optional<std::string_view> icon,
                               design::Select click, gui::App& app) {
    return widgets::icon_label_button(std::move(id), std::string(label),
                                      icon ? gui_kit::icon_index(*icon) : std::nullopt, app)
        .on_click([click = std::move(click)](const gui::ClickEvent&, gui::Window& window, gui::App& a) {
            click(window, a);
        })
        .into_element();
}

gui::AnyElement arrangement_row(const gui::WeakEntity<Editor>& editor, gui::App& app) {
    const Catalogue& text = texts::current_texts<Catalogue>();
    return gui::div()
        .flex_row()
        .items_center()
        .flex_wrap()
        .gap(gui::px(4))
        .child(arrange_button("obj-center-page", text.inspobj_centre_on_page, std::nullopt,
                              design::on_center_on_page(editor), app))
        .child(arrange_button("obj-front", text.canvas_menu_bring_to_front, "icons/arrow-up.svg",
                              design::front_clicked(), app))
        .child(arrange_button("obj-back", text.canvas_menu_send_to_back, "icons/arrow-down.svg",
                              design::back_clicked(), app))
        .child(
            arrange_button("obj-lock", text.canvas_menu_lock, "icons/lock.svg", design::lock_clicked(), app))
        .into_element();
}

}  // namespace

std::optional<gui::AnyElement> object_section(Editor& editor, gui::Window& window, EditorContext& cx) {
    const std::vector<model::Item> selected = selected_objects(editor);
    if (selected.empty()) return std::nullopt;
    const doc_format::DocumentState* state = view_document(editor);
    if (!state || !editor.current()) return std::nullopt;
    gui::App& app = cx.app();
    const model::Item& item = selected.front();
    const ObjectShown shown{.editor = cx.weak_entity(),
                            .state = *state,
                            .item = item,
                            .look = layout::compose::resolve_object_style(state->layout.styles.objects, item),
                            .ids = selection_ids(editor),
                            .unit = state->settings->units,
                            .advanced = ui::interface_mode(app) != 0};

    auto section =
        widgets::section_title(std::string(texts::current_texts<Catalogue>().inspobj_position_and_look), app);
    std::move(section).child(bars::geometry_fields(editor, item, bars::GeometryFit::TwoColumns, window, cx));
    const auto append = [&](std::vector<gui::AnyElement> rows) {
        for (auto& row : rows) std::move(section).child(std::move(row));
    };
    if (!is_line(item)) append(fill_group(shown, app));
    append(outline_group(shown, app));
    append(effects_group(shown, app));
    if (!std::holds_alternative<model::TextFrame>(item.kind))
        std::move(section).child(
            wrap_section(editor, item.id, shown.look.wrap.mode, shown.look.wrap.offset.top, cx));
    std::move(section).child(align_row(app)).child(arrangement_row(shown.editor, app));
    return std::move(section).into_element();
}

}  // namespace quirel_app::editor::inspector
