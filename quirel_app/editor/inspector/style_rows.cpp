#include "quirel_app/editor/inspector/style_rows.hpp"

#include <algorithm>

#include "fmt/format.h"
#include "gui/div.hpp"
#include "gui_kit/theme.hpp"
#include "layout/model/text_format.hpp"
#include "quirel_app/editor/inspector/row_parts.hpp"
#include "quirel_app/editor/lists/list_listener.hpp"
#include "quirel_app/editor/lists/object_style_list.hpp"
#include "quirel_app/editor/lists/style_list.hpp"
#include "quirel_app/editor/look/appearance.hpp"
#include "texts/areas/inspector_tabs.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/plural_catalogue.hpp"
#include "ui/components/tooltip.hpp"
#include "ui/focus.hpp"
#include "ui/palette.hpp"

namespace quirel_app::editor::inspector {

namespace model = layout::model;

namespace {

std::uint32_t uses_of(const StyleUses& uses, const std::string& style) {
    const auto found = uses.find(style);
    return found != uses.end() ? found->second : 0;
}

// A clickable row of the lists: a row of `height` with the pointing hand and the hover tint.
gui::Div style_row_base(std::string id, gui::App& app) {
    const gui::Rgba hover = gui_kit::theme_color(app, "foreground").scale_alpha(0.05f);
    return gui::div()
        .id(std::move(id))
        .role(gui::Role::Button)
        .flex_row()
        .items_center()
        .p_x(gui::px(12))
        .cursor_pointer()
        .hover(gui::style().bg(hover));
}

std::string uses_line(float size, std::uint32_t uses) {
    const std::string counted =
        texts::plural_text(texts::current_texts<texts::PluralCatalogue>().size_uses, uses);
    return texts::fill_placeholders(counted, {{"size", fmt::format("{:.1f}", size)}});
}

}  // namespace

std::string object_style_display_name(const model::ObjectStyle& style) {
    const auto& t = texts::current_texts<texts::InspectorTabsTexts>();
    if (style.id == "shaded-box" && style.name == "Shaded box") return std::string(t.instyles_shaded_box);
    if (style.id == "basic-frame" && style.name == "Basic graphics frame")
        return std::string(t.instyles_plain_frame);
    return style.name;
}

gui::AnyElement para_style_row(const model::ParagraphStyle& style, const ParaRowContext& context,
                               gui::Window& window, gui::App& app) {
    const auto& t = texts::current_texts<texts::InspectorTabsTexts>();
    const model::ParaFormat format =
        model::resolve_para_format(context.document.styles.sheet, style.id, model::ParaProps{});
    const float size = format.character.size;
    const float preview = std::min(22.0f, std::max(11.0f, size));
    const bool selected = context.current == style.id;
    const std::string id = "pstyle-" + style.id;

    auto name = row_name(style_display_name(style.id, style.name)).text_size(gui::px(preview));
    if (format.character.font.weight >= 600) std::move(name).font_weight(700);
    if (format.character.font.italic) std::move(name).italic();

    auto row = style_row_base(id, app)
                   .min_h(gui::px(36))
                   .gap(gui::px(8))
                   .label(style_display_name(style.id, style.name))
                   .selected(selected)
                   .track_focus(ui::keyed_focus_handle(gui::ElementId(id), window, app));
    if (selected) std::move(row).bg(ui::ui_palette(app).selection);
    return std::move(row)
        .child(std::move(name))
        .child(gui::div()
                   .flex_none()
                   .text_size(gui::px(12))
                   .text_color(gui_kit::theme_color(app, "muted.foreground"))
                   .child_text(uses_line(size, uses_of(context.uses, style.id))))
        .child(row_icon_button(
            "pstyle-edit-" + style.id, "icons/settings.svg", std::string(t.instyles_change_style),
            lists::click_listener(context.editor, style.id,
                                  [](const std::string& s, const gui::ClickEvent&, Editor& e, gui::Window& w,
                                     EditorContext& cx) { lists::on_pstyle_edit(s, e, w, cx); })))
        .tooltip(ui::components::tooltip::tip_tooltip({.title = std::string(t.instyles_apply_title),
                                                       .description = std::string(t.instyles_apply_text)}))
        .on_click(lists::click_listener(context.editor, style.id, lists::on_pstyle_row))
        .into_element();
}

gui::AnyElement char_style_row(const model::CharacterStyle& style, const gui::WeakEntity<Editor>& editor,
                               gui::Window& window, gui::App& app) {
    const auto& t = texts::current_texts<texts::InspectorTabsTexts>();
    const std::string id = "cstyle-" + style.id;
    const std::string name = style_display_name(style.id, style.name);
    return style_row_base(id, app)
        .h(gui::px(32))
        .text_size(gui::px(13))
        .label(name)
        .track_focus(ui::keyed_focus_handle(gui::ElementId(id), window, app))
        .child(row_name(name))
        .child(row_icon_button(
            "cstyle-edit-" + style.id, "icons/settings.svg", std::string(t.instyles_char_style),
            lists::click_listener(editor, style.id,
                                  [](const std::string& s, const gui::ClickEvent&, Editor& e, gui::Window& w,
                                     EditorContext& cx) { lists::on_cstyle_edit(s, e, w, cx); })))
        .on_click(
            lists::click_listener(editor, style.id,
                                  [](const std::string& s, const gui::ClickEvent&, Editor& e, gui::Window& w,
                                     EditorContext& cx) { lists::on_cstyle_row(s, e, w, cx); }))
        .into_element();
}

gui::AnyElement object_style_row(const model::ObjectStyle& style, const std::optional<std::string>& current,
                                 const gui::WeakEntity<Editor>& editor, gui::Window& window, gui::App& app) {
    const auto& t = texts::current_texts<texts::InspectorTabsTexts>();
    const std::string id = "ostyle-" + style.id;
    const std::string name = object_style_display_name(style);
    const bool selected = current == style.id;
    auto row = style_row_base(id, app)
                   .h(gui::px(32))
                   .text_size(gui::px(13))
                   .label(name)
                   .selected(selected)
                   .track_focus(ui::keyed_focus_handle(gui::ElementId(id), window, app));
    if (selected) std::move(row).bg(ui::ui_palette(app).selection);
    return std::move(row)
        .child(row_name(name))
        .child(row_icon_button(
            "ostyle-delete-" + style.id, "icons/trash.svg", std::string(t.instyles_delete_frame_style),
            lists::click_listener(editor, style.id,
                                  [](const std::string& s, const gui::ClickEvent&, Editor& e, gui::Window& w,
                                     EditorContext& cx) { lists::on_ostyle_delete(s, e, w, cx); })))
        .tooltip(ui::components::tooltip::tip_tooltip(
            {.title = std::string(t.instyles_use_title), .description = std::string(t.instyles_use_text)}))
        .on_click(
            lists::click_listener(editor, style.id,
                                  [](const std::string& s, const gui::ClickEvent&, Editor& e, gui::Window& w,
                                     EditorContext& cx) { lists::on_ostyle_row(s, e, w, cx); }))
        .into_element();
}

}  // namespace quirel_app::editor::inspector
