#include "shell/settings/settings_view.hpp"

#include "gui/div.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/theme.hpp"
#include "shell/ai/session.hpp"
#include "shell/ml/wanted_models.hpp"
#include "shell/settings/about_page.hpp"
#include "shell/settings/ai_connect_page.hpp"
#include "shell/settings/general_page.hpp"
#include "shell/settings/models_page.hpp"
#include "shell/settings/setting_rows.hpp"
#include "shell/shell_actions.hpp"
#include "texts/shell_catalogue.hpp"
#include "ui/chrome/title_bar.hpp"
#include "ui/components/tooltip.hpp"
#include "ui/fit/fit_label.hpp"

namespace shell::settings {

gui::AnyElement Settings::render(gui::Window& window, gui::Context<Settings>& cx) {
    return render_settings(*this, window, cx);
}

std::vector<SettingsPage> listed_settings_pages(const Settings& view, gui::App& app) {
    using Kind = SettingsPage::Kind;
    std::vector<SettingsPage> pages{SettingsPage::of(Kind::General), SettingsPage::of(Kind::Appearance)};
    for (const auto& host : view.host_pages) pages.push_back(SettingsPage::host_page(host.id));
    if (ai::ai_session_exists(app)) pages.push_back(SettingsPage::of(Kind::AiConnect));
    if (!ml::wanted_models(app).empty()) pages.push_back(SettingsPage::of(Kind::Models));
    pages.push_back(SettingsPage::of(Kind::About));
    return pages;
}

gui::AnyElement settings_nav_item(const SettingsPage& page, const Settings& view, bool narrow,
                                  gui::Context<Settings>& cx) {
    gui::App& app = cx.app();
    const std::string title = settings_page_label(page, view.host_pages);
    const bool selected = page == view.page;
    auto item = gui::div()
                    .id(gui::ElementId("settings-" + settings_page_name(page)))
                    .role(gui::Role::Tab)
                    .label(title)
                    .selected(selected)
                    .flex_row()
                    .items_center()
                    .flex_none()
                    .h(gui::px(32))
                    .p_x(gui::px(narrow ? 0 : 10))
                    .gap(gui::px(10))
                    .rounded(6)
                    .cursor_pointer()
                    .text_size(gui::px(13))
                    .text_color(gui_kit::theme_color(app, "sidebar.foreground"));
    if (selected) {
        std::move(item).bg(gui_kit::theme_color(app, "sidebar.accent.background")).font_weight(500);
    } else {
        std::move(item).hover(gui::style().bg(gui_kit::theme_color(app, "foreground").scale_alpha(0.05f)));
    }
    std::move(item).child(
        gui_kit::icon("icons/" + std::string(settings_page_icon(page, view.host_pages)) + ".svg", 16)
            .flex_none()
            .text_color(gui_kit::theme_color(app, "muted.foreground")));
    if (narrow) {
        std::move(item).justify_center().tooltip(ui::components::tooltip::tip_tooltip({.title = title}));
    } else {
        std::move(item).child(ui::fit::FitLabel{.hide_below = std::nullopt,
                                                .id = gui::ElementId("label"),
                                                .text = title,
                                                .base = gui::div().grow(1).shrink(1).min_w(gui::px(0))});
    }
    return std::move(item)
        .on_click([weak = cx.weak_entity(), page](const gui::ClickEvent&, gui::Window&, gui::App& app) {
            (void)weak.update(app, [&](Settings& view, gui::Context<Settings>& cx) {
                view.page = page;
                cx.notify();
            });
        })
        .into_element();
}

gui::AnyElement settings_page_body(const Settings& view, bool narrow, gui::Window& window, gui::App& app) {
    using Kind = SettingsPage::Kind;
    const ShellSettings settings = settings_or_fallback(app)->shell_settings();
    const auto host = app_host(app);
    std::vector<gui::AnyElement> extra = host->render_settings_page(settings_page_name(view.page), app);
    std::vector<gui::AnyElement> blocks;
    switch (view.page.kind) {
        case Kind::General:
            blocks = render_general_page(app, settings, std::move(extra));
            break;
        case Kind::Appearance:
            blocks = render_appearance_page(app, settings, std::move(extra));
            break;
        case Kind::Host:
            blocks.push_back(settings_section(app, std::move(extra)));
            break;
        case Kind::AiConnect:
            blocks = render_ai_connect_page(app);
            break;
        case Kind::Models:
            blocks = render_models_page(window, app);
            break;
        case Kind::About:
            blocks = render_about_page(app, settings);
            break;
    }
    auto column = gui::div()
                      .flex_col()
                      .w(gui::percent(100))
                      .max_w(gui::px(640))
                      .p_y(gui::px(24))
                      .p_x(gui::px(narrow ? 16 : 32))
                      .gap(gui::px(16))
                      .child(gui::div()
                                 .text_size(gui::px(18))
                                 .font_weight(600)
                                 .text_color(gui_kit::theme_color(app, "foreground"))
                                 .child_text(settings_page_label(view.page, view.host_pages)));
    for (auto& block : blocks) std::move(column).child(std::move(block));
    return gui::div()
        .id("settings-body")
        .grow(1)
        .shrink(1)
        .basis(gui::px(0))
        .min_w(gui::px(0))
        .h(gui::percent(100))
        .overflow_y_scroll()
        .child(std::move(column))
        .into_element();
}

gui::AnyElement render_settings(Settings& view, gui::Window& window, gui::Context<Settings>& cx) {
    gui::App& app = cx.app();
    const std::string title(texts::current_texts<texts::ShellCatalogue>().settings_title);
    if (window.title() != title) window.set_title(title);
    const bool narrow = window.viewport_size().width < narrow_below;

    auto sidebar = gui::div()
                       .id("settings-sidebar")
                       .flex_col()
                       .flex_none()
                       .w(gui::px(narrow ? 52 : 200))
                       .h(gui::percent(100))
                       .p_y(gui::px(10))
                       .p_x(gui::px(narrow ? 8 : 10))
                       .gap(gui::px(2))
                       .bg(gui_kit::theme_color(app, "sidebar.background"))
                       .border_widths({0, 1, 0, 0})
                       .border_color(gui_kit::theme_color(app, "sidebar.border"));
    for (const SettingsPage& page : listed_settings_pages(view, app))
        std::move(sidebar).child(settings_nav_item(page, view, narrow, cx));

    const gui::WindowId window_id = window.id();
    return gui::div()
        .id("settings")
        .track_focus(view.focus_handle)
        .on_action<CloseDocument>([window_id](const CloseDocument&, gui::Window&, gui::App& app) {
            // Not while the window is dispatching its own event.
            app.defer([window_id](gui::App& app) { app.close_window(window_id); });
        })
        // Escape that no menu, field or dialog took closes the window, as it closes a sheet.
        .on_key_down([window_id](const gui::KeyDownEvent& e, gui::Window& w, gui::App& app) {
            if (e.key != "escape" || e.modifiers.any()) return;
            w.stop_propagation();
            app.defer([window_id](gui::App& app) { app.close_window(window_id); });
        })
        .size_full()
        .flex_col()
        .bg(gui_kit::theme_color(app, "background"))
        .text_color(gui_kit::theme_color(app, "foreground"))
        .child(ui::chrome::TitleBar{.center = gui::div()
                                                  .text_size(gui::px(13))
                                                  .font_weight(600)
                                                  .text_color(gui_kit::theme_color(app, "foreground"))
                                                  .child_text(title)
                                                  .into_element()})
        .child(gui::div()
                   .flex_row()
                   .grow(1)
                   .shrink(1)
                   .basis(gui::px(0))
                   .min_h(gui::px(0))
                   .child(std::move(sidebar))
                   .child(settings_page_body(view, narrow, window, app)))
        .into_element();
}

}  // namespace shell::settings
