#include "quirel_app/editor/window/workspace.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/text.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/actions/catalogue.hpp"
#include "quirel_app/editor/bars/pages_strip.hpp"
#include "quirel_app/editor/bars/regions.hpp"
#include "quirel_app/editor/bars/scroll_follow.hpp"
#include "quirel_app/editor/bars/shown.hpp"
#include "quirel_app/editor/handlers/action_listeners.hpp"
#include "quirel_app/editor/inspector/design_shown.hpp"
#include "quirel_app/editor/inspector/inspector.hpp"
#include "quirel_app/editor/inspector/styles_shown.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/window/canvas_area.hpp"
#include "quirel_app/editor/window/hint.hpp"
#include "quirel_app/editor/window/kept_panel.hpp"
#include "quirel_app/editor/window/layout.hpp"
#include "quirel_app/editor/window/title_texts.hpp"
#include "quirel_app/editor/workspace/workspace_requests.hpp"
#include "shell/settings_store.hpp"
#include "texts/areas/window.hpp"
#include "texts/fill_placeholders.hpp"
#include "ui/components/bounds_registry.hpp"
#include "ui/components/button.hpp"
#include "ui/components/overflow.hpp"
#include "ui/components/panel_tabs.hpp"
#include "ui/components/tabs.hpp"
#include "ui/fit/fit_label.hpp"
#include "ui/interface_mode.hpp"
#include "ui/palette.hpp"

namespace quirel_app::editor::window {

namespace {

using ui::components::tabs::OnIndex;

// Runs `f(editor, window, cx)` on the editor from a control's callback; a released editor does nothing.
template <typename F>
std::shared_ptr<const OnIndex> on_index(gui::WeakEntity<Editor> handle, F f) {
    return std::make_shared<const OnIndex>([handle = std::move(handle), f = std::move(f)](
                                               std::size_t index, gui::Window& w, gui::App& app) {
        (void)update_editor(handle, w, app,
                            [&](Editor& e, gui::Window& win, EditorContext& cx) { f(e, index, win, cx); });
    });
}

std::optional<gui::AnyElement> document_tabs(const Editor& editor, const gui::WeakEntity<Editor>& handle) {
    if (editor.tabs.size() < 2) return std::nullopt;
    ui::components::tabs::TabStrip strip{.tabs = {}, .id = "doc-tabs"};
    for (std::size_t i = 0; i < editor.tabs.size(); ++i)
        strip.tabs.push_back({"doc-" + std::to_string(i), editor.tabs[i].session.display_name,
                              tab_marked_unsaved(editor.tabs[i])});
    strip.selected = editor.current_tab.value_or(0);
    strip.on_select = on_index(handle, [](Editor& e, std::size_t i, gui::Window& w, EditorContext& cx) {
        switch_document_tab(e, i, w, cx);
    });
    strip.on_close = on_index(handle, [](Editor& e, std::size_t i, gui::Window& w, EditorContext& cx) {
        close_document_tab(e, i, w, cx);
    });
    return std::move(strip).into_element();
}

gui::AnyElement context_bar_row(Editor& editor, gui::Window& window, EditorContext& cx,
                                const gui::WeakEntity<Editor>& handle) {
    gui::App& app = cx.app();
    ui::components::overflow::OverflowRow row{.items = {}, .id = "context-controls"};
    row.gap = 6;
    for (gui::AnyElement& control : context_bar(editor, window, cx))
        row.items.push_back({std::move(control)});
    row.overflow_builder = std::make_shared<const ui::components::overflow::OverflowBuilder>(
        [handle](gui::Window& w, gui::App& a) {
            std::vector<gui::AnyElement> controls;
            (void)update_editor(handle, w, a, [&](Editor& e, gui::Window& win, EditorContext& c) {
                controls = context_bar(e, win, c);
            });
            return controls;
        });
    auto bar = gui::div()
                   .id("context-bar")
                   .flex()
                   .flex_row()
                   .h(gui::px(context_bar_height))
                   .flex_none()
                   .p_x(gui::px(12))
                   .items_center()
                   .bg(gui_kit::theme_color(app, "title_bar.background"))
                   .border_widths({0, 0, 1, 0})
                   .border_color(gui_kit::theme_color(app, "border"))
                   .child(std::move(row).into_element());
    if (shell::current_settings(app).hints) {
        // A sentence that does not fit on one line takes a second before it gives way.
        ui::fit::FitLabel hint{80, "hint", std::string(hint_text(hint_state(editor))),
                               gui::div().line_height(gui::px(16)), 2};
        std::move(bar).child(fill_rest(gui::div())
                                 .min_w(gui::px(0))
                                 .padding({gui::px(0), gui::px(0), gui::px(0), gui::px(12)})
                                 .flex()
                                 .flex_row()
                                 .justify(gui::Justify::End)
                                 .child(gui::div()
                                            .flex()
                                            .min_w(gui::px(0))
                                            .text_size(gui::px(13))
                                            .text_color(gui_kit::theme_color(app, "muted.foreground"))
                                            .child(std::move(hint).into_element())));
    }
    return std::move(bar).into_element();
}

gui::AnyElement kept_context_bar(Editor& editor, gui::Window& window, EditorContext& cx,
                                 const gui::WeakEntity<Editor>& handle) {
    std::optional<bars::ContextShown> shown = bars::context_shown(editor, cx.app());
    if (!shown) return context_bar_row(editor, window, cx, handle);
    if (shell::current_settings(cx.app()).hints) shown->hint = std::string(hint_text(hint_state(editor)));
    return kept_panel(
        "context-panel", std::move(*shown), handle,
        [handle](Editor& e, gui::Window& w, EditorContext& c) { return context_bar_row(e, w, c, handle); });
}

gui::AnyElement rail_column(Editor& editor, gui::Window& window, EditorContext& cx) {
    return gui::div()
        .flex()
        .flex_col()
        .items_center()
        .relative()
        .h(gui::percent(100))
        .children(rail_column_children(editor, window, cx))
        .into_element();
}

gui::AnyElement pages_strip_row(Editor& editor, EditorContext& cx, const bars::StripRange& range) {
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::WindowTexts>();
    // Only the spreads near the row's scroll position are built; the rest keep their space.
    ShownStrip shown = shown_strip_spreads(range);
    ui::components::button::Button add{.id = "add-pages", .label = std::string(t.win_add_pages)};
    add.icon = gui_kit::icon_index("icons/plus.svg");
    add.tooltip = ui::components::tooltip::TipTexts{std::string(t.win_add_pages_tip)};
    add.variant = ui::components::button::ButtonVariant::Ghost;
    add.on_click = std::make_shared<const ui::components::button::OnClick>(
        [](gui::Window& w, gui::App& a) { (void)w.dispatch_action(quirel::AddPage{}, a); });
    auto row = gui::div()
                   .id("pages-strip")
                   .relative()
                   .flex()
                   .flex_row()
                   .h(gui::px(pages_strip_height))
                   .flex_none()
                   .p_x(gui::px(bars::kStripPadding))
                   .gap(gui::px(bars::kStripGap))
                   .items_center()
                   .bg(gui_kit::theme_color(app, "title_bar.background"))
                   .border_widths({1, 0, 0, 0})
                   .border_color(gui_kit::theme_color(app, "border"))
                   .overflow_x_scroll()
                   .child(ui::components::bounds_publisher("strip"))
                   .children(std::move(shown.children))
                   .child(std::move(add).into_element())
                   .child(fill_rest(gui::div()));
    const DocumentTab* tab = editor.current();
    if (ui::interface_mode(app) != 0 && tab)
        std::move(row).child(gui::div()
                                 .text_size(gui::px(12))
                                 .text_color(gui_kit::theme_color(app, "muted.foreground"))
                                 .whitespace_nowrap()
                                 .child(gui::text(page_template_text(tab->history().current_state().layout,
                                                                     tab->current_page))));
    // The spreads come after the bounds publisher.
    return bars::follow_child(std::move(row),
                              shown.current ? std::optional(1 + *shown.current) : std::nullopt,
                              tab ? tab->current_page : 0, std::move(shown.view));
}

gui::AnyElement kept_pages_strip(Editor& editor, gui::Window& window, EditorContext& cx,
                                 const gui::WeakEntity<Editor>& handle) {
    auto range = std::make_shared<bars::StripRange>(bars::strip_range(editor, window, cx));
    const DocumentTab* tab = editor.current();
    std::string template_text;
    if (ui::interface_mode(cx.app()) != 0 && tab)
        template_text = page_template_text(tab->history().current_state().layout, tab->current_page);
    return kept_panel(
        "strip-panel", bars::strip_shown(*range, std::move(template_text)), handle,
        [range](Editor& e, gui::Window&, EditorContext& c) { return pages_strip_row(e, c, *range); });
}

gui::AnyElement print_check_page(Editor& editor, gui::Window& window, EditorContext& cx) {
    std::vector<gui::AnyElement> rows = print_check_list(editor, window, cx);
    if (!rows.empty()) return gui::div().flex().flex_col().children(std::move(rows)).into_element();
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::WindowTexts>();
    const gui::Rgba positive = ui::ui_palette(app).green;
    return gui::div()
        .id("ready-to-print")
        .flex()
        .flex_col()
        .padding({gui::px(24), gui::px(0), gui::px(24), gui::px(0)})
        .gap(gui::px(8))
        .child(gui::div()
                   .flex()
                   .flex_row()
                   .gap(gui::px(8))
                   .items_center()
                   .text_color(positive)
                   .child(gui::svg().path("icons/circle-check.svg").size(gui::px(16)).text_color(positive))
                   .child(gui::div()
                              .text_size(gui::px(14))
                              .font_weight(600)
                              .child(gui::text(std::string(t.win_ready_to_print)))))
        .child(gui::div()
                   .text_size(gui::px(13))
                   .text_color(gui_kit::theme_color(app, "muted.foreground"))
                   .child(gui::text(std::string(t.win_ready_to_print_body))))
        .into_element();
}

gui::AnyElement inspector_content(Editor& editor, gui::Window& window, EditorContext& cx) {
    switch (editor.inspector_tab) {
        case 0:
            return inspector_body(editor, window, cx);
        case 1:
            return inspector_styles(editor, window, cx);
        case 2:
            return inspector_pages(editor, window, cx);
        default:
            return print_check_page(editor, window, cx);
    }
}

gui::AnyElement inspector_panel(Editor& editor, gui::Window& window, EditorContext& cx,
                                const gui::WeakEntity<Editor>& handle) {
    gui::App& app = cx.app();
    ui::components::tabs::PanelTabs tabs{
        .labels = inspector_tab_labels(ui::interface_mode(app) != 0, editor.inspector_tab),
        .hints = {},
        .id = "inspector-tabs"};
    tabs.selected = editor.inspector_tab;
    tabs.on_select = on_index(handle, [](Editor& e, std::size_t i, gui::Window&, EditorContext& c) {
        workspace::choose_panel_tab(e, i, c);
        c.notify();
    });
    return gui::div()
        .id("inspector")
        .flex()
        .flex_col()
        .relative()
        .w(gui::px(inspector_width))
        .flex_none()
        .h(gui::percent(100))
        .bg(gui_kit::theme_color(app, "title_bar.background"))
        .border_widths({0, 0, 0, 1})
        .border_color(gui_kit::theme_color(app, "border"))
        .child(ui::components::bounds_publisher("inspector"))
        .child(std::move(tabs).into_element())
        .child(fill_rest(gui::div().id("inspector-body").flex().flex_col())
                   .min_h(gui::px(0))
                   .overflow_y_scroll()
                   .child(inspector_content(editor, window, cx)))
        .into_element();
}

gui::AnyElement inspector(Editor& editor, gui::Window& window, EditorContext& cx,
                          const gui::WeakEntity<Editor>& handle) {
    const auto build = [handle](Editor& e, gui::Window& w, EditorContext& c) {
        return inspector_panel(e, w, c, handle);
    };
    if (std::optional<inspector::StylesShown> styles = inspector::styles_shown(editor, window, cx.app()))
        return kept_panel("inspector-styles-panel", std::move(*styles), handle, build);
    std::optional<inspector::TextInspectorShown> shown = inspector::text_inspector_shown(editor, cx.app());
    if (!shown) return inspector_panel(editor, window, cx, handle);
    return kept_panel("inspector-panel", std::move(*shown), handle, build);
}

}  // namespace

std::vector<std::string> inspector_tab_labels(bool advanced, std::uint8_t current) {
    const auto& t = texts::current_texts<texts::WindowTexts>();
    std::vector<std::string> labels{std::string(t.win_tab_design), std::string(t.win_tab_styles),
                                    std::string(t.win_tab_pages)};
    if (advanced || current == 3) labels.emplace_back(t.win_tab_print_check);
    return labels;
}

std::string page_template_text(const layout::model::Document& document, std::size_t page) {
    const auto& t = texts::current_texts<texts::WindowTexts>();
    if (page < document.pages.size()) {
        if (const auto id = document.pages[page].master) {
            const auto found = std::find_if(document.masters.begin(), document.masters.end(),
                                            [&](const layout::model::Master& m) { return m.id == *id; });
            if (found != document.masters.end())
                return texts::fill_placeholders(t.win_page_template, {{"name", found->name}});
        }
    }
    return std::string(t.win_no_template);
}

gui::AnyElement workspace_render(Editor& editor, gui::Window& window, EditorContext& cx) {
    const gui::WeakEntity<Editor> handle = listener_handle(cx);
    fit_once(editor, window, cx);
    const DocumentTab* tab = editor.current();
    const bool editing_template = tab && tab->history().edited_template.has_value();

    auto centre = fill_column()
                      .child(kept_context_bar(editor, window, cx, handle))
                      .child(canvas_area(editor, window, cx));
    if (!editing_template)
        std::move(centre).child(kept_pages_strip(editor, window, cx, handle));
    else
        std::move(centre).child(gui::div());
    std::move(centre).child(
        kept_panel("status-panel", bars::status_shown(editor, cx.app()), handle, status_bar));

    auto main_row = fill_row();
    if (editor.panels_shown)
        std::move(main_row).child(
            kept_panel("rail-panel", bars::rail_shown(editor, cx.app()), handle, rail_column));
    std::move(main_row).child(std::move(centre));
    if (editor.panels_shown) std::move(main_row).child(inspector(editor, window, cx, handle));

    auto root = gui::div().flex().flex_col().size_full();
    if (auto tabs = document_tabs(editor, handle)) std::move(root).child(std::move(*tabs));
    return std::move(root).child(std::move(main_row)).into_element();
}

}  // namespace quirel_app::editor::window
