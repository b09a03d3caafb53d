#include "quirel_app/editor/inspector/master_row.hpp"

#include <algorithm>
#include <string>

#include "gui/div.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/inspector/row_parts.hpp"
#include "quirel_app/editor/listeners/chip_drags.hpp"
#include "quirel_app/editor/lists/list_listener.hpp"
#include "quirel_app/editor/lists/template_list.hpp"
#include "texts/areas/inspector_tabs.hpp"
#include "ui/color_math.hpp"
#include "ui/components/tooltip.hpp"
#include "ui/palette.hpp"

namespace quirel_app::editor::inspector {

namespace model = layout::model;

namespace {

// The badge keeps its own paper colours in both themes: it stands for a page.
constexpr ui::Hsla badge_text{0.6666667f, 0.0520231f, 0.3392157f, 1.0f};

using IdBody = void (*)(model::Id, Editor&, gui::Window&, EditorContext&);

ui::widgets::ClickCallback id_click(const gui::WeakEntity<Editor>& editor, model::Id id, IdBody body) {
    return lists::click_listener(editor, id,
                                 [body](model::Id value, const gui::ClickEvent&, Editor& e, gui::Window& w,
                                        EditorContext& cx) { body(value, e, w, cx); });
}

}  // namespace

gui::AnyElement master_row(const model::Master& master, const MasterRowContext& context, gui::Window&,
                           gui::App& app) {
    const auto& t = texts::current_texts<texts::InspectorTabsTexts>();
    const std::string key = std::to_string(master.id);
    const auto uses = std::ranges::count_if(
        context.document.pages, [&](const model::Page& page) { return page.master == master.id; });
    const bool editing = context.edited == master.id;
    auto row = gui::div()
                   .id("master-" + key)
                   .role(gui::Role::Button)
                   .label(master.name)
                   .flex_row()
                   .items_center()
                   .h(gui::px(34))
                   .p_x(gui::px(8))
                   .gap(gui::px(8))
                   .rounded(6)
                   .cursor_pointer()
                   .hover(gui::style().bg(gui_kit::theme_color(app, "foreground").scale_alpha(0.05f)));
    if (editing) std::move(row).bg(ui::ui_palette(app).selection);
    std::move(row)
        .child(gui::div()
                   .w(gui::px(24))
                   .h(gui::px(24))
                   .flex_none()
                   .rounded(4)
                   .border(1)
                   .border_color(gui_kit::theme_color(app, "border"))
                   .bg(gui::Rgba{1, 1, 1, 1})
                   .flex_row()
                   .items_center()
                   .justify_center()
                   .text_size(gui::px(12))
                   .text_color(ui::to_rgba(badge_text))
                   .child_text(master.prefix))
        .child(row_name(master.name).text_size(gui::px(13)))
        .child(gui::div()
                   .flex_none()
                   .text_size(gui::px(12))
                   .text_color(gui_kit::theme_color(app, "muted.foreground"))
                   .child_text(std::to_string(uses)));
    if (context.current_page_template == master.id)
        std::move(row).child(gui::div()
                                 .id("master-check")
                                 .flex_none()
                                 .text_color(gui_kit::theme_color(app, "primary.background"))
                                 .child(gui_kit::icon("icons/check.svg", 14)));
    return std::move(row)
        .child(row_icon_button("master-apply-" + key, "icons/file-plus.svg",
                               std::string(t.inpages_use_on_page),
                               id_click(context.editor, master.id, lists::on_master_apply)))
        .child(row_icon_button("master-edit-" + key, "icons/settings.svg",
                               std::string(t.inpages_template_settings),
                               id_click(context.editor, master.id, lists::on_master_edit)))
        .child(row_icon_button("master-del-" + key, "icons/trash.svg", std::string(t.inpages_delete_template),
                               id_click(context.editor, master.id, lists::on_master_del)))
        .tooltip(ui::components::tooltip::tip_tooltip(
            {.title = master.name, .description = std::string(t.inpages_template_row_tip)}))
        .on_drag(listeners::TemplateChipDrag{shell::SharedText(master.name), master.id},
                 listeners::template_chip_drag())
        .on_click(lists::click_listener(context.editor, master.id, lists::on_master_row))
        .into_element();
}

}  // namespace quirel_app::editor::inspector
