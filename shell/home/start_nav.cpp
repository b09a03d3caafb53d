#include "gui/div.hpp"
#include "gui_kit/style.hpp"
#include "shell/app_info.hpp"
#include "shell/home/home_layout.hpp"
#include "shell/home/home_parts.hpp"
#include "shell/home/home_sections.hpp"
#include "shell/home/start_actions.hpp"
#include "shell/settings/settings_window.hpp"
#include "shell/view_operations.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/home_catalogue.hpp"
#include "ui/fit/fit_label.hpp"
#include "ui/logo/brand_logo.hpp"
#include "ui/text_preset.hpp"

namespace shell::home::view {
namespace {

// The row every navigation item and the Settings item share.
gui::Div nav_row(gui::Div row) {
    return std::move(row)
        .flex()
        .flex_row()
        .items_center()
        .flex_none()
        .h(gui::px(36))
        .p_x(gui::px(8))
        .gap(gui::px(10))
        .rounded(6);
}

gui::AnyElement nav_label(std::string text) {
    return ui::fit::FitLabel{.hide_below = std::nullopt,
                             .id = gui::ElementId("label"),
                             .text = std::move(text),
                             .base = gui::div().grow(1).shrink(1).min_w(gui::px(0))}
        .into_element();
}

gui::AnyElement nav_header(const HomeFrame& frame) {
    const auto& texts = texts::HomeCatalogue::current();
    const AppInfo& info = shell::app();
    gui::AnyElement tile = frame.content.shows_brand_logo()
                               ? ui::logo::BrandLogo{.size = 40}.into_element()
                               : icon_tile(frame.accent, frame.content.app_icon(), 40, 20, frame.palette);
    return gui::div()
        .flex()
        .flex_row()
        .items_center()
        .gap(gui::px(12))
        .padding({gui::px(4), gui::px(8), gui::px(20), gui::px(8)})
        .child(std::move(tile))
        .child(gui::div()
                   .flex()
                   .flex_col()
                   .min_w(gui::px(0))
                   .child(ui::apply_text_preset(gui::div(), ui::text_15_20_600)
                              .text_color(frame.palette.text)
                              .child_text(std::string(info.display_name)))
                   .child(ui::apply_text_preset(gui::div(), ui::text_12_16_400)
                              .text_color(frame.palette.muted)
                              .child_text(
                                  texts::fill_placeholders(texts.version_label, {{"version", app_version}}))))
        .into_element();
}

gui::AnyElement settings_item(const HomeFrame& frame) {
    const auto& texts = texts::HomeCatalogue::current();
    const std::string label(texts.nav_settings);
    auto row = focusable(nav_row(gui::div()), gui::ElementId("nav-settings"), gui::Role::Button, label,
                         frame.palette, frame.window, frame.cx.app());
    row = ui::apply_text_preset(std::move(row), ui::text_13_18_500)
              .text_color(frame.palette.text)
              .hover(gui::style().bg(frame.palette.hover))
              .child(gui_kit::icon("icons/settings.svg", 16).flex_none().text_color(frame.palette.muted))
              .child(nav_label(label));
    return activatable(std::move(row), [](gui::Window&, gui::App& app) { open_settings_window(app); })
        .into_element();
}

}  // namespace

gui::AnyElement nav_item(StartPage index, std::string_view icon, std::string label,
                         std::optional<std::size_t> count, const HomeFrame& frame) {
    const bool selected = frame.screen.page == index && !frame.search_active;
    const ui::UiPalette& palette = frame.palette;
    auto row = focusable(nav_row(gui::div()), gui::ElementId("nav-" + label), gui::Role::Tab, label, palette,
                         frame.window, frame.cx.app())
                   .selected(selected);
    row = ui::apply_text_preset(std::move(row), selected ? ui::text_13_18_600 : ui::text_13_18_500)
              .text_color(palette.text);
    if (selected) {
        std::move(row).bg(palette.card).shadow(card_shadows(palette.dark));
    } else {
        std::move(row).hover(gui::style().bg(palette.hover));
    }
    std::move(row)
        .child(gui_kit::icon(std::string(icon), 16)
                   .flex_none()
                   .text_color(selected ? palette.accent : palette.muted))
        .child(nav_label(label));
    if (count) {
        std::move(row).child(ui::apply_text_preset(gui::div(), ui::text_12_16_600)
                                 .flex()
                                 .items_center()
                                 .flex_none()
                                 .h(gui::px(20))
                                 .p_x(gui::px(7))
                                 .rounded(9999)
                                 .relative()
                                 .child(fill_layer(palette.subtle, corners(10)))
                                 .text_color(palette.muted)
                                 .child_text(std::to_string(*count)));
    }
    return activatable(std::move(row),
                       [screen = frame.cx.weak_entity(), index](gui::Window&, gui::App& app) {
                           update_view(screen, app, [&](StartScreen& s, gui::Context<StartScreen>& cx) {
                               select_start_page(s, index, cx);
                           });
                       })
        .into_element();
}

gui::AnyElement navigation_column(const HomeFrame& frame, const HomeLists& lists) {
    const auto& texts = texts::HomeCatalogue::current();
    auto column = gui::div()
                      .id("start-nav")
                      .flex()
                      .flex_col()
                      .flex_none()
                      .w(gui::px(nav_width))
                      .h(gui::percent(100))
                      .p_y(gui::px(16))
                      .p_x(gui::px(12))
                      .gap(gui::px(2))
                      .bg(frame.palette.panel)
                      .border_widths({0, 1, 0, 0})
                      .border_color(frame.palette.border)
                      .child(nav_header(frame))
                      .child(nav_item(StartPage::Home, "icons/house.svg", std::string(texts.nav_home),
                                      std::nullopt, frame));
    if (!lists.templates.empty())
        std::move(column).child(nav_item(StartPage::Templates, "icons/layout-template.svg",
                                         std::string(texts.nav_templates), std::nullopt, frame));
    if (!lists.samples.empty())
        std::move(column).child(nav_item(StartPage::Samples, "icons/package.svg",
                                         std::string(texts.nav_samples), lists.samples.size(), frame));
    if (!lists.articles.empty())
        std::move(column).child(nav_item(StartPage::Learn, "icons/graduation-cap.svg", std::string(texts.nav_learn),
                                         std::nullopt, frame));
    return std::move(column)
        .child(gui::div().grow(1).shrink(1).basis(gui::px(0)))
        .child(settings_item(frame))
        .into_element();
}

}  // namespace shell::home::view
