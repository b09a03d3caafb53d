#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "gui/div.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/actions/catalogue.hpp"
#include "quirel_app/editor/bars/pages_strip.hpp"
#include "quirel_app/editor/design/editor_closures.hpp"
#include "quirel_app/editor/handlers/action_listeners.hpp"
#include "quirel_app/editor/inspector/inspector.hpp"
#include "quirel_app/editor/inspector/master_row.hpp"
#include "quirel_app/editor/lists/history_list.hpp"
#include "quirel_app/editor/lists/layer_list.hpp"
#include "quirel_app/editor/lists/template_list.hpp"
#include "quirel_app/editor/look/screen_colours.hpp"
#include "quirel_app/editor/widgets/list_rows.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/areas/inspector_tabs.hpp"
#include "texts/areas/window.hpp"
#include "texts/plural_catalogue.hpp"
#include "ui/color_math.hpp"
#include "ui/components/layers.hpp"
#include "ui/components/section.hpp"
#include "ui/components/tooltip.hpp"
#include "ui/interface_mode.hpp"

// The Pages tab: the page commands, the page templates, the layers from the front one down and, in
// the advanced mode, the newest undo steps.
namespace quirel_app::editor {

namespace model = layout::model;

namespace {

constexpr std::size_t history_rows = 40;

std::string ascii_lowercase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

gui::Div button_row(float gap) {
    return gui::div().flex_row().flex_wrap().gap(gui::px(gap));
}

gui::Div labeled_button(std::string id, std::string_view label, std::optional<std::string_view> icon,
                        gui::App& app) {
    return widgets::icon_label_button(std::move(id), std::string(label),
                                      icon ? gui_kit::icon_index(*icon) : std::nullopt, app);
}

template <typename A>
gui::Div action_button(std::string id, std::string_view label, std::optional<std::string_view> icon,
                       gui::App& app) {
    return labeled_button(std::move(id), label, icon, app)
        .on_click(
            [](const gui::ClickEvent&, gui::Window& w, gui::App& a) { (void)w.dispatch_action(A{}, a); });
}

gui::Div editor_button(std::string id, std::string_view label, std::optional<std::string_view> icon,
                       const gui::WeakEntity<Editor>& editor, design::EditorBody<> body, gui::App& app) {
    return labeled_button(std::move(id), label, icon, app)
        .on_click(design::editor_click(
            editor, [body = std::move(body)](Editor& e, const gui::ClickEvent&, gui::Window& w,
                                             EditorContext& cx) { body(e, w, cx); }));
}

gui::AnyElement pages_block(const DocumentTab& tab, const gui::WeakEntity<Editor>& editor, gui::App& app) {
    const auto& inspector_tabs_texts = texts::current_texts<texts::InspectorTabsTexts>();
    const auto& window_texts = texts::current_texts<texts::WindowTexts>();
    const std::size_t pages = tab.history().current_state().layout.pages.size();
    const std::size_t current = tab.current_page;
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(pages, UINT32_MAX));
    auto buttons =
        button_row(4)
            .child(action_button<quirel::InsertPages>("pg-insert", window_texts.win_menu_insert_pages,
                                                      "icons/plus.svg", app))
            .child(action_button<quirel::DuplicatePage>("pg-dup", window_texts.win_menu_duplicate_page,
                                                        "icons/copy.svg", app))
            .child(action_button<quirel::DeletePage>("pg-del", window_texts.win_menu_delete_page,
                                                     "icons/trash.svg", app))
            .child(
                action_button<quirel::GoToPage>("pg-go", window_texts.win_menu_go_to_page, std::nullopt, app))
            .child(action_button<quirel::ApplyTemplate>(
                "pg-template", inspector_tabs_texts.inpages_use_template, "icons/layout-template.svg", app));
    // A move without a neighbour keeps its place empty, so no button slides under the pointer when the
    // current page changes.
    using Move = void (*)(Editor&, std::size_t, gui::Window&, EditorContext&);
    const auto move = [&](bool shown, std::string id, std::string_view label, std::string_view icon,
                          Move body) {
        if (!shown) return labeled_button("", label, icon, app).invisible();
        return editor_button(
            std::move(id), label, icon, editor,
            [current, body](Editor& e, gui::Window& w, EditorContext& cx) { body(e, current, w, cx); }, app);
    };
    std::move(buttons)
        .child(move(current > 0, "pg-up", inspector_tabs_texts.inpages_move_earlier, "icons/arrow-up.svg",
                    bars::on_pg_up))
        .child(move(current + 1 < pages, "pg-down", inspector_tabs_texts.inpages_move_later,
                    "icons/arrow-down.svg", bars::on_pg_down));
    if (ui::interface_mode(app) != 0)
        std::move(buttons).child(action_button<quirel::Sections>(
            "pg-sections", window_texts.win_menu_page_numbering, std::nullopt, app));
    return widgets::section_title(std::string(window_texts.win_tab_pages), app)
        .child(gui::div()
                   .text_size(gui::px(12))
                   .text_color(gui_kit::theme_color(app, "muted.foreground"))
                   .child_text(texts::plural_text(
                       texts::current_texts<texts::PluralCatalogue>().pages_reorder_hint, count)))
        .child(std::move(buttons))
        .into_element();
}

gui::AnyElement templates_block(const DocumentTab& tab, const gui::WeakEntity<Editor>& editor,
                                gui::Window& window, gui::App& app) {
    const auto& inspector_tabs_texts = texts::current_texts<texts::InspectorTabsTexts>();
    const auto& window_texts = texts::current_texts<texts::WindowTexts>();
    const model::Document& document = tab.history().current_state().layout;
    const inspector::MasterRowContext context{
        .document = document,
        .current_page_template =
            tab.current_page < document.pages.size() ? document.pages[tab.current_page].master : std::nullopt,
        .edited = tab.history().edited_template,
        .editor = editor};
    auto rows = gui::div().flex_col().gap(gui::px(2));
    for (const model::Master& master : document.masters)
        std::move(rows).child(inspector::master_row(master, context, window, app));
    auto buttons = button_row(6)
                       .child(action_button<quirel::NewMaster>(
                           "master-new", window_texts.win_menu_new_template, "icons/plus.svg", app))
                       .child(editor_button("master-none", window_texts.win_no_template, std::nullopt, editor,
                                            lists::on_master_none, app));
    if (tab.history().edited_template)
        std::move(buttons).child(action_button<quirel::BackToPages>(
            "master-back", window_texts.win_back_to_pages, std::nullopt, app));
    ui::components::section::HelpSection section{
        .children = {},
        .id = gui::ElementId("templates"),
        .title = std::string(inspector_tabs_texts.inpages_templates),
        .body = std::string(inspector_tabs_texts.inpages_templates_hint)};
    section.children.push_back(std::move(rows).into_element());
    section.children.push_back(std::move(buttons).into_element());
    return std::move(section).into_element();
}

gui::AnyElement colour_row(const model::Layer& target, const gui::WeakEntity<Editor>& editor, gui::App& app) {
    const auto& t = texts::current_texts<texts::InspectorTabsTexts>();
    const std::string colour = ascii_lowercase(target.color);
    auto row = gui::div()
                   .flex_row()
                   .items_center()
                   .gap(gui::px(6))
                   .child(gui::div()
                              .text_size(gui::px(12))
                              .text_color(gui_kit::theme_color(app, "muted.foreground"))
                              .child_text(std::string(t.inpages_colour)));
    for (const std::string_view swatch : lists::kLayerSwatches) {
        const bool marked = colour == swatch;
        std::move(row).child(
            gui::div()
                .id("layer-colour-" + std::string(swatch))
                .role(gui::Role::Button)
                .label(std::string(swatch))
                .selected(marked)
                .w(gui::px(18))
                .h(gui::px(18))
                .flex_none()
                .rounded(9999)
                .bg(ui::to_rgba(hex_to_hsla(swatch)))
                .border(2)
                .border_color(marked ? gui_kit::theme_color(app, "foreground") : gui::Rgba{0, 0, 0, 0})
                .cursor_pointer()
                .tooltip(
                    ui::components::tooltip::tip_tooltip({.title = std::string(t.inpages_colour),
                                                          .description = std::string(t.inpages_colour_tip)}))
                .on_click(design::editor_click(
                    editor, [layer = target.id, value = std::string(swatch)](
                                Editor& e, const gui::ClickEvent&, gui::Window& w, EditorContext& cx) {
                        lists::on_layer_colour(layer, value, e, w, cx);
                    })));
    }
    return std::move(row).into_element();
}

gui::AnyElement layers_block(const Editor& editor, const DocumentTab& tab,
                             const gui::WeakEntity<Editor>& handle, gui::App& app) {
    const auto& t = texts::current_texts<texts::InspectorTabsTexts>();
    const auto& layers = tab.history().current_state().layout.layers;
    const auto active = editor.active_layer
                            ? std::ranges::find(layers, *editor.active_layer, &model::Layer::id)
                            : layers.end();
    const model::Layer* target =
        active != layers.end() ? &*active : (layers.empty() ? nullptr : &layers.back());

    const lists::LayerListCallbacks callbacks = lists::layer_list_callbacks(handle, layers.size());
    ui::components::layers::LayerList list{
        .rows = {},
        .id = "layers",
        .selected = active != layers.end() ? std::optional(std::to_string(active->id)) : std::nullopt,
        .on_select = callbacks.on_select,
        .on_toggle_visible = callbacks.on_toggle_visible,
        .on_toggle_lock = callbacks.on_toggle_lock,
        .on_rename = callbacks.on_rename,
        .on_move = callbacks.on_move};
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
        list.rows.push_back({.key = std::to_string(layer->id),
                             .name = layer->name,
                             .color = ui::to_rgba(hex_to_hsla(layer->color)),
                             .visible = layer->visible,
                             .locked = layer->locked});

    auto buttons = button_row(6).child(
        editor_button("layer-new", t.inpages_new_layer, "icons/plus.svg", handle, lists::on_layer_new, app));
    if (target && layers.size() >= 2)
        std::move(buttons).child(editor_button(
            "layer-del", t.inpages_delete_layer, "icons/trash.svg", handle,
            [layer = target->id](Editor& e, gui::Window& w, EditorContext& cx) {
                lists::on_layer_del(layer, e, w, cx);
            },
            app));
    if (target && !tab.history().selection.empty())
        std::move(buttons).child(editor_button(
            "layer-move", t.inpages_move_to_layer, std::nullopt, handle,
            [layer = target->id](Editor& e, gui::Window& w, EditorContext& cx) {
                lists::on_layer_move(layer, e, w, cx);
            },
            app));

    ui::components::section::HelpSection section{.children = {},
                                                 // Not the list's id: the two would share one focus.
                                                 .id = gui::ElementId("layers-section"),
                                                 .title = std::string(t.inpages_layers),
                                                 .body = std::string(t.inpages_layers_hint)};
    section.children.push_back(std::move(list).into_element());
    section.children.push_back(std::move(buttons).into_element());
    if (target) section.children.push_back(colour_row(*target, handle, app));
    return std::move(section).into_element();
}

gui::AnyElement history_block(const DocumentTab& tab, const gui::WeakEntity<Editor>& editor, gui::App& app) {
    const auto& t = texts::current_texts<texts::InspectorTabsTexts>();
    const auto& history = tab.history();
    const std::size_t steps = history.steps.size();
    const auto jump = lists::history_row_action(editor);
    auto rows = gui::div().flex_col().gap(gui::px(1));
    for (std::size_t step = steps; step > 0 && steps - step < history_rows; --step)
        std::move(rows).child(
            widgets::history_step_row({.label = std::string(history.steps[step - 1].label.text()),
                                       .step = step - 1,
                                       .done = step - 1 <= history.current_step},
                                      jump, app));
    ui::components::section::HelpSection section{.children = {},
                                                 .id = gui::ElementId("history"),
                                                 .title = std::string(t.inpages_history),
                                                 .body = std::string(t.inpages_history_hint)};
    section.children.push_back(std::move(rows).into_element());
    return std::move(section).into_element();
}

}  // namespace

gui::AnyElement inspector_pages(Editor& editor, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab) return gui::div().into_element();
    gui::App& app = cx.app();
    const gui::WeakEntity<Editor> handle = listener_handle(cx);
    auto column = gui::div()
                      .id("inspector-pages")
                      .flex_col()
                      .child(pages_block(*tab, handle, app))
                      .child(templates_block(*tab, handle, window, app))
                      .child(layers_block(editor, *tab, handle, app));
    if (ui::interface_mode(app) != 0) std::move(column).child(history_block(*tab, handle, app));
    return std::move(column).into_element();
}

}  // namespace quirel_app::editor
