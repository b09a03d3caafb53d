#include "quirel_app/editor/window/title_bar_items.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "gui/color.hpp"
#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/text.hpp"
#include "gui/text_system.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/actions/catalogue.hpp"
#include "quirel_app/editor/handlers/action_listeners.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/window/title_texts.hpp"
#include "quirel_app/editor/workspace/workspace_requests.hpp"
#include "shell/ai/session.hpp"
#include "shell/settings/settings_window.hpp"
#include "shell/settings_store.hpp"
#include "texts/ai_connect_texts.hpp"
#include "texts/areas/window.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/language.hpp"
#include "ui/chrome/doc_title.hpp"
#include "ui/chrome/menu_strip.hpp"
#include "ui/chrome/title_bar.hpp"
#include "ui/components/bounds_registry.hpp"
#include "ui/components/button.hpp"
#include "ui/components/segmented.hpp"
#include "ui/components/tooltip.hpp"
#include "ui/fit/fit_label.hpp"
#include "ui/interface_mode.hpp"
#include "ui/palette.hpp"
#include "ui/widgets/icon_button.hpp"

namespace quirel_app::editor::window {

namespace {

using ui::components::overflow::OverflowItem;
using MenuEntry = ui::components::menu::MenuItem;
using MenuAction = ui::components::menu::MenuAction;

ui::widgets::IconButton icon_button(std::string id, std::string icon, std::string tooltip) {
    return {.icon = gui::svg().path(std::move(icon)),
            .id = gui::ElementId(std::move(id)),
            .tooltip_text = std::move(tooltip)};
}

template <typename A>
ui::widgets::IconButton action_button(std::string id, std::string icon, std::string tooltip) {
    ui::widgets::IconButton button = icon_button(std::move(id), std::move(icon), std::move(tooltip));
    button.action = gui::BoxedAction::of(A{});
    return button;
}

std::shared_ptr<const MenuAction> menu_action(MenuAction action) {
    return std::make_shared<const MenuAction>(std::move(action));
}

template <typename A>
std::shared_ptr<const MenuAction> dispatching() {
    return menu_action([](gui::Window& w, gui::App& app) { (void)w.dispatch_action(A{}, app); });
}

struct LinkHovered {
    bool on = false;
};

// "Back to the pages": underlined while the pointer is over it.
gui::AnyElement back_to_pages_link(gui::Window& window, gui::App& app) {
    const auto hovered = window.use_keyed_state<LinkHovered>("back-to-pages", [] { return LinkHovered{}; });
    auto link = gui::div()
                    .id("back-to-pages")
                    .font_weight(600)
                    .text_color(gui_kit::theme_color(app, "foreground"))
                    .cursor_pointer()
                    .on_hover([hovered](bool on, gui::Window& w, gui::App&) {
                        if (hovered->on == on) return;
                        hovered->on = on;
                        w.refresh();
                    })
                    .on_click([](const gui::ClickEvent&, gui::Window& w, gui::App& a) {
                        (void)w.dispatch_action(quirel::BackToPages{}, a);
                    });
    if (hovered->on) std::move(link).underline();
    return std::move(link)
        .child(gui::text(std::string(texts::current_texts<texts::WindowTexts>().win_back_to_pages)))
        .into_element();
}

ChipLook chip_look(const shell::ai::Session& session, gui::Window& window, gui::App& app) {
    const gui::Font font{window.text_style().families, 400, false};
    return ai_chip_look(session,
                        [&](std::string_view text) { return app.text_system().line_width(text, font, 12); });
}

// The edited page template's name, while one is edited.
std::optional<std::string> edited_template_name(const DocumentTab& tab) {
    const auto& edited = tab.history().edited_template;
    if (!edited) return std::nullopt;
    const auto& masters = tab.history().current_state().layout.masters;
    const auto master = std::find_if(masters.begin(), masters.end(),
                                     [&](const layout::model::Master& m) { return m.id == *edited; });
    if (master == masters.end()) return std::nullopt;
    return master->name;
}

std::optional<gui::AnyElement> template_banner(const DocumentTab& tab, gui::Window& window, gui::App& app) {
    const std::optional<std::string> name = edited_template_name(tab);
    if (!name) return std::nullopt;
    const auto& t = texts::current_texts<texts::WindowTexts>();
    return gui::div()
        .id("master-banner")
        .flex()
        .flex_row()
        .flex_none()
        .whitespace_nowrap()
        .items_center()
        .margin({gui::px(0), gui::px(0), gui::px(0), gui::px(8)})
        .h(gui::px(26))
        .p_x(gui::px(10))
        .gap(gui::px(8))
        .rounded(9999)
        .bg(ui::ui_palette(app).amber_tint)
        .text_size(gui::px(12))
        .child(gui::text(texts::fill_placeholders(t.win_editing_template, {{"name", *name}})))
        .child(back_to_pages_link(window, app))
        .into_element();
}

OverflowItem ai_connect_chip(const shell::ai::Session& session, gui::Window& window, gui::App& app) {
    const ChipLook look = chip_look(session, window, app);
    const gui::Rgba foreground = gui_kit::theme_color(app, "foreground");
    const auto& t = texts::current_texts<texts::AiConnectTexts>();
    auto chip =
        gui::div()
            .id("ai-connect-chip")
            .flex()
            .flex_row()
            .items_center()
            .shrink(1)
            .min_w(gui::px(28))
            .margin({gui::px(0), gui::px(0), gui::px(0), gui::px(4)})
            .h(gui::px(24))
            .p_x(gui::px(10))
            .gap(gui::px(6))
            .rounded(9999)
            .border(1)
            .border_color(gui_kit::theme_color(app, "border"))
            .bg(foreground.scale_alpha(0.05f))
            .hover(gui::StyleRefinement{}.bg(foreground.scale_alpha(0.09f)))
            .cursor_pointer()
            .text_size(gui::px(12))
            .text_color(foreground.scale_alpha(0.82f))
            .tooltip(ui::components::tooltip::tip_tooltip({look.text, std::string(t.chip_tooltip)}))
            .on_mouse_down(gui::MouseButton::Left,
                           [](const gui::MouseDownEvent&, gui::Window& w, gui::App&) { w.prevent_default(); })
            .on_click([](const gui::ClickEvent&, gui::Window&, gui::App& a) {
                shell::open_settings_page(
                    a, shell::settings::SettingsPage::of(shell::settings::SettingsPage::Kind::AiConnect));
            })
            .child(
                gui::div().size(gui::px(6)).rounded(9999).flex_none().bg(gui_kit::theme_color(app, look.dot)))
            .child(gui::svg().path("icons/bot.svg").size(gui::px(12)).flex_none())
            .child(ui::fit::truncate_text(gui::div().min_w(gui::px(0)).max_w(gui::px(ai_chip_text_width)))
                       .child(gui::text(look.text)));
    return {std::move(chip).into_element()};
}

OverflowItem mode_switch(gui::App& app) {
    const auto& t = texts::current_texts<texts::WindowTexts>();
    const bool advanced = ui::interface_mode(app) != 0;
    ui::components::segmented::SegmentedControl control{
        .segments = {{std::string(t.win_mode_simple)}, {std::string(t.win_mode_advanced)}},
        .id = "mode-switch",
        .selected = advanced ? 1u : 0u,
        .on_change = std::make_shared<const ui::components::segmented::OnChange>(
            [](std::size_t segment, gui::Window&, gui::App& a) {
                shell::choose_interface_mode(segment == 1, a);
            })};
    const ui::components::tooltip::TipTexts tip{
        std::string(t.win_mode_simple) + " / " + std::string(t.win_mode_advanced),
        std::string(t.win_mode_tip)};
    MenuEntry entry{"mode-switch-menu", std::string(advanced ? t.win_mode_simple : t.win_mode_advanced)};
    entry.icon = gui_kit::icon_index("icons/sliders-horizontal.svg");
    entry.action =
        menu_action([advanced](gui::Window&, gui::App& a) { shell::choose_interface_mode(!advanced, a); });
    return {gui::div()
                .tooltip(ui::components::tooltip::tip_tooltip(tip))
                .child(std::move(control).into_element())
                .into_element(),
            std::move(entry)};
}

OverflowItem search_button() {
    const auto& t = texts::current_texts<texts::WindowTexts>();
    MenuEntry entry{"search-menu", std::string(t.win_find_command)};
    entry.icon = gui_kit::icon_index("icons/search.svg");
    entry.action = dispatching<quirel::CommandPalette>();
    return {
        action_button<quirel::CommandPalette>("search", "icons/search.svg", std::string(t.win_find_command))
            .into_element(),
        std::move(entry)};
}

OverflowItem help_button(const Editor& editor, const gui::WeakEntity<Editor>& handle) {
    const auto& t = texts::current_texts<texts::WindowTexts>();
    auto toggle = [handle](gui::Window& w, gui::App& app) {
        (void)update_editor(handle, w, app, [](Editor& e, gui::Window&, EditorContext& cx) {
            workspace::toggle_help_menu(e, cx);
        });
    };
    ui::widgets::IconButton button =
        icon_button("help", "icons/circle-question-mark.svg", std::string(t.win_help_guides));
    button.selected = editor.help_shown;
    button.on_click = std::make_shared<const ui::widgets::ClickCallback>(
        [toggle](const gui::ClickEvent&, gui::Window& w, gui::App& app) { toggle(w, app); });
    MenuEntry entry{"help-menu", std::string(t.win_help_guides)};
    entry.icon = gui_kit::icon_index("icons/circle-question-mark.svg");
    entry.action = menu_action(toggle);
    return {std::move(button).into_element(), std::move(entry)};
}

OverflowItem export_button() {
    const auto& t = texts::current_texts<texts::WindowTexts>();
    ui::components::button::Button button{
        .id = "export",
        .label = std::string(t.win_export),
        .icon = gui_kit::icon_index("icons/download.svg"),
        .tooltip = ui::components::tooltip::TipTexts{std::string(t.win_export), std::string(t.win_export_tip),
                                                     "secondary-shift-e"},
        .on_click = std::make_shared<const ui::components::button::OnClick>(
            [](gui::Window& w, gui::App& a) { (void)w.dispatch_action(quirel::Export{}, a); })};
    return {gui::div()
                .relative()
                .child(std::move(button).into_element())
                .child(ui::components::bounds_publisher("export"))
                .into_element()};
}

}  // namespace

bool fold_menu_strip(float viewport_width, float strip_width) {
    // The drag area's side paddings and the empty centre box's; the two sides share the rest.
    constexpr float bar_insets = ui::chrome::window_buttons_width + 10 + 24;
    // Home, a readable name with its state, the rule, undo and redo.
    constexpr float title_room = 280;
    return strip_width + title_room > (viewport_width - bar_insets) / 2;
}

std::vector<gui::AnyElement> title_leading(const Editor& editor, gui::Window& window, gui::App& app) {
    std::vector<gui::AnyElement> items;
    const DocumentTab* tab = editor.current();
    if (!tab) return items;
    const auto& t = texts::current_texts<texts::WindowTexts>();
    items.push_back(
        action_button<quirel::ShowStart>("home", "icons/house.svg", std::string(t.win_start_screen))
            .into_element());
    ui::chrome::DocTitle title;
    title.title = tab->session.display_name;
    title.status = document_status(*tab);
    title.status_id = gui::ElementId("save-state");
    title.badge_color = gui::hsla(0.494253f, 0.83815f, 0.339216f, 1.0f);
    title.badge_icon = gui_kit::icon_index("icons/book-open.svg").value_or(0);
    items.push_back(std::move(title).into_element());
    items.push_back(gui::div()
                        .w(gui::px(1))
                        .h(gui::px(18))
                        .m_x(gui::px(6))
                        .bg(gui_kit::theme_color(app, "border"))
                        .into_element());
    const HistoryButton undo = undo_button(tab->history());
    ui::widgets::IconButton undo_item = action_button<quirel::Undo>("undo", "icons/undo-2.svg", undo.tooltip);
    undo_item.disabled = !undo.enabled;
    items.push_back(std::move(undo_item).into_element());
    const HistoryButton redo = redo_button(tab->history());
    ui::widgets::IconButton redo_item = action_button<quirel::Redo>("redo", "icons/redo-2.svg", redo.tooltip);
    redo_item.disabled = !redo.enabled;
    items.push_back(std::move(redo_item).into_element());
    if (auto banner = template_banner(*tab, window, app)) items.push_back(std::move(*banner));
    return items;
}

std::vector<OverflowItem> title_trailing(const Editor& editor, gui::Window& window, EditorContext& cx) {
    gui::App& app = cx.app();
    std::vector<OverflowItem> items;
    if (shell::ai::ai_connect_is_on(app))
        if (auto session = shell::ai::find_session(app))
            items.push_back(ai_connect_chip(session->read(app), window, app));
    items.push_back(mode_switch(app));
    items.push_back(search_button());
    items.push_back(help_button(editor, listener_handle(cx)));
    if (editor.current()) items.push_back(export_button());
    return items;
}

TitleShown title_shown(const Editor& editor, gui::Window& window, gui::App& app) {
    TitleShown shown;
    const DocumentTab* tab = editor.current();
    shown.document = tab != nullptr;
    if (tab) {
        shown.name = tab->session.display_name;
        shown.status = document_status(*tab);
        shown.undo = undo_button(tab->history());
        shown.redo = redo_button(tab->history());
        shown.template_name = edited_template_name(*tab);
    }
    if (shell::ai::ai_connect_is_on(app))
        if (auto session = shell::ai::find_session(app))
            shown.chip = chip_look(session->read(app), window, app);
    shown.compact_menus =
        tab && fold_menu_strip(window.viewport_size().width, ui::chrome::full_menu_strip_width(window, app));
    shown.help = editor.help_shown;
    shown.advanced = ui::interface_mode(app) != 0;
    shown.fullscreen = window.is_fullscreen();
    shown.viewport = window.viewport_size();
    shown.language = texts::current_language();
    return shown;
}

gui::AnyElement title_bar(Editor& editor, gui::Window& window, EditorContext& cx) {
    gui::App& app = cx.app();
    ui::chrome::TitleBar bar;
    bar.show_menu_strip = true;
    bar.compact_menu_strip =
        editor.current() &&
        fold_menu_strip(window.viewport_size().width, ui::chrome::full_menu_strip_width(window, app));
    bar.leading = title_leading(editor, window, app);
    bar.trailing = title_trailing(editor, window, cx);
    return std::move(bar).into_element();
}

}  // namespace quirel_app::editor::window
