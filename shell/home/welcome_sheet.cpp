#include "shell/home/welcome_sheet.hpp"

#include <algorithm>
#include <utility>

#include "gui/div.hpp"
#include "gui_kit/root.hpp"
#include "shell/app_host.hpp"
#include "shell/app_info.hpp"
#include "shell/home/home_parts.hpp"
#include "shell/settings/general_page.hpp"
#include "shell/settings/setting_rows.hpp"
#include "shell/settings/setting_setters.hpp"
#include "shell/settings_store.hpp"
#include "shell/view_operations.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/home_catalogue.hpp"
#include "texts/shell_catalogue.hpp"
#include "ui/components/button.hpp"
#include "ui/components/segmented.hpp"
#include "ui/focus.hpp"
#include "ui/text_preset.hpp"

namespace shell::home::view {
namespace {

namespace segmented = ui::components::segmented;

std::vector<gui::BoxShadow> sheet_shadows(bool dark) {
    if (dark) return {{{0, 0, 0, 0.6f}, {0, 20}, 60, 0}, {{1, 1, 1, 0.08f}, {0, 0}, 0, 1}};
    return {{{0, 0, 0, 0.18f}, {0, 16}, 48, 0}, {{0, 0, 0, 0.06f}, {0, 0}, 0, 1}};
}

std::function<void(gui::Window&, gui::App&)> with_flag(const WelcomeHandler& handler, bool flag) {
    return [handler, flag](gui::Window& window, gui::App& app) { (*handler)(flag, window, app); };
}

gui::AnyElement skip_control(const WelcomeInputs& inputs, const ui::UiPalette& palette, gui::Window& window,
                             gui::App& app) {
    const auto& texts = texts::HomeCatalogue::current();
    auto skip = focusable(gui::div(), gui::ElementId("welcome-skip"), gui::Role::Button,
                          std::string(texts.welcome_skip), palette, window, app)
                    .h(gui::px(28))
                    .p_x(gui::px(10))
                    .flex()
                    .items_center()
                    .rounded(6)
                    .text_color(palette.muted)
                    .hover(gui::style().bg(palette.hover).text(palette.text))
                    .tooltip(ui::components::tooltip::tip_tooltip(skip_tooltip()))
                    .child(ui::apply_text_preset(gui::div(), ui::text_13_18_400)
                               .child_text(std::string(texts.welcome_skip)));
    return activatable(std::move(skip), with_flag(inputs.finish, false)).into_element();
}

gui::AnyElement header_row(const WelcomeInputs& inputs, const ui::UiPalette& palette, gui::Window& window,
                           gui::App& app) {
    const auto& texts = texts::HomeCatalogue::current();
    auto titles =
        gui::div()
            .flex()
            .flex_col()
            .grow(1)
            .shrink(1)
            .min_w(gui::px(0))
            .child(ui::apply_text_preset(gui::div(), ui::text_18_24_600)
                       .text_color(palette.text)
                       .child_text(texts::fill_placeholders(texts.welcome_title, {{"app", inputs.app_name}})))
            .child(ui::apply_text_preset(gui::div(), ui::text_13_18_400)
                       .text_color(palette.muted)
                       .child_text(std::string(texts.welcome_intro)));
    return gui::div()
        .flex()
        .flex_row()
        .items_center()
        .gap(gui::px(14))
        .margin({gui::px(0), gui::px(0), gui::px(18), gui::px(0)})
        .child(icon_tile(inputs.accent, inputs.product_icon, 40, 20, palette))
        .child(std::move(titles))
        .child(skip_control(inputs, palette, window, app))
        .into_element();
}

gui::AnyElement choice_column(const WelcomeInputs& inputs, const ui::UiPalette& palette, gui::Window& window,
                              gui::App& app) {
    const auto& texts = texts::HomeCatalogue::current();
    const WelcomeChoice choices[] = {
        {"new", texts::fill_placeholders(texts.choice_new_title, {{"craft", inputs.craft_name}}),
         std::string(texts.choice_new_body), "icons/compass.svg", !inputs.advanced,
         with_flag(inputs.choose_mode, false)},
        {"pro", std::string(texts.choice_pro_title), std::string(texts.choice_pro_body),
         "icons/sliders-horizontal.svg", inputs.advanced, with_flag(inputs.choose_mode, true)},
    };
    auto column = gui::div().flex().flex_col().gap(gui::px(10));
    for (const WelcomeChoice& choice : choices)
        std::move(column).child(welcome_choice_card(choice, palette, window, app));
    return std::move(column).into_element();
}

gui::AnyElement setting_column(std::string label, gui::AnyElement control, const ui::UiPalette& palette) {
    return fill_column(6)
        .child(ui::apply_text_preset(gui::div(), ui::text_12_16_600)
                   .text_color(palette.muted)
                   .child_text(std::move(label)))
        .child(std::move(control))
        .into_element();
}

gui::AnyElement settings_row(const ShellSettings& settings, const ui::UiPalette& palette) {
    const auto& shell = texts::current_texts<texts::ShellCatalogue>();
    auto language =
        settings::choice_dropdown<std::uint8_t>("welcome-language", settings::language_options(),
                                                language_byte(settings.language), &settings::set_language);
    std::vector<segmented::Segment> segments;
    for (const std::string_view label :
         {shell.colour_scheme_system, shell.colour_scheme_light, shell.colour_scheme_dark})
        segments.push_back({.label = std::string(label)});
    auto appearance =
        segmented::SegmentedControl{
            .segments = std::move(segments),
            .id = gui::ElementId("welcome-appearance"),
            .selected = static_cast<std::size_t>(settings.appearance),
            .on_change = std::make_shared<const segmented::OnChange>(
                [](std::size_t index, gui::Window&, gui::App& app) { pick_welcome_appearance(index, app); }),
            .full_width = true}
            .into_element();
    return gui::div()
        .flex()
        .flex_row()
        .gap(gui::px(16))
        .margin({gui::px(18), gui::px(0), gui::px(0), gui::px(0)})
        .child(setting_column(std::string(shell.language_title), std::move(language), palette))
        .child(setting_column(std::string(shell.settings_appearance), std::move(appearance), palette))
        .into_element();
}

gui::AnyElement footer_row(const WelcomeInputs& inputs) {
    const auto& texts = texts::HomeCatalogue::current();
    auto start = with_flag(inputs.finish, true);
    return gui::div()
        .flex()
        .flex_row()
        .items_center()
        .gap(gui::px(12))
        .margin({gui::px(24), gui::px(0), gui::px(0), gui::px(0)})
        .child(gui::div().grow(1).shrink(1).min_w(gui::px(0)))
        .child(ui::components::button::Button{
            .id = gui::ElementId("welcome-start"),
            .label = std::string(texts.welcome_start),
            .on_click = std::make_shared<const ui::components::button::OnClick>(std::move(start)),
            .variant = ui::components::button::ButtonVariant::Primary}
                   .into_element())
        .into_element();
}

}  // namespace

ui::components::tooltip::TipTexts skip_tooltip() {
    return {.title = std::string(texts::HomeCatalogue::current().welcome_skip), .shortcut = "escape"};
}

void pick_welcome_appearance(std::size_t index, gui::App& app) {
    // Clamped before the narrowing, so that no index wraps round to "System".
    pick_appearance(static_cast<std::uint8_t>(std::min<std::size_t>(index, 2)), app);
}

bool welcome_escape_key(const gui::KeyDownEvent& event) {
    return event.key == "escape";
}

gui::AnyElement welcome_sheet(const WelcomeInputs& inputs, const ShellSettings& settings, gui::Window& window,
                              gui::App& app) {
    const ui::UiPalette& palette = ui::ui_palette(app);
    const texts::HomeCatalogue& texts = texts::HomeCatalogue::current();
    auto sheet = gui::div()
                     .id("welcome-sheet")
                     .w(gui::px(580))
                     .max_w(gui::percent(100))
                     .p(gui::px(28))
                     .flex()
                     .flex_col()
                     .rounded(16)
                     .bg(palette.card)
                     .shadow(sheet_shadows(palette.dark))
                     .child(header_row(inputs, palette, window, app))
                     .child(ui::apply_text_preset(gui::div(), ui::text_12_16_600)
                                .text_color(palette.muted)
                                .margin({gui::px(0), gui::px(0), gui::px(8), gui::px(0)})
                                .child_text(std::string(texts.welcome_question)))
                     .child(choice_column(inputs, palette, window, app))
                     .child(settings_row(settings, palette))
                     .child(footer_row(inputs));
    // The sheet takes the keyboard when it first shows, so Enter starts and Escape skips; later
    // frames leave the focus to the control inside it that has it.
    struct Shown {
        gui::FocusHandle focus;
        bool focused = false;
    };
    auto shown = window.use_keyed_state<Shown>(gui::ElementId("welcome-focus"),
                                               [&] { return Shown{app.new_focus_handle()}; });
    // A prompt shown over it at start-up, as the offer to recover unsaved work, keeps the keyboard.
    if (!std::exchange(shown->focused, true) && gui_kit::open_dialog_count(app, window.id()) == 0)
        window.focus(shown->focus);
    return gui::div()
        .id("welcome")
        .track_focus(shown->focus)
        .keep_tab_inside()
        .absolute()
        .top(gui::px(0))
        .left(gui::px(0))
        .w(gui::percent(100))
        .h(gui::percent(100))
        .flex()
        .items_center()
        .justify_center()
        .bg(palette.scrim)
        .occlude()
        .on_key_down(
            [finish = inputs.finish](const gui::KeyDownEvent& event, gui::Window& window, gui::App& app) {
                const bool enter = event.key == "enter" && !event.modifiers.any();
                if (!welcome_escape_key(event) && !enter) return;
                window.stop_propagation();
                (*finish)(enter, window, app);
            })
        .child(std::move(sheet))
        .into_element();
}

bool welcome_due(const AppContent& content, gui::App& app) {
    if (!content.offers_motion_and_mode_settings()) return false;
    const auto store = installed_settings(app);
    return !store || !store->shell_settings().welcomed;
}

gui::AnyElement welcome_overlay(StartScreen& screen, gui::Window& window, gui::Context<StartScreen>& cx) {
    gui::App& app = cx.app();
    const auto host = app_host(app);
    const AppContent* content = host->content();
    if (!content || !welcome_due(*content, app)) return gui::empty();
    const auto weak = cx.weak_entity();
    WelcomeInputs inputs{
        .app_name = std::string(shell::app().display_name),
        .craft_name = content->subject().str(),
        .accent = accent_rgba(content->accent_color()),
        .product_icon = content->app_icon(),
        .advanced = screen.welcome_advanced,
        .choose_mode = std::make_shared<const std::function<void(bool, gui::Window&, gui::App&)>>(
            [weak](bool advanced, gui::Window&, gui::App& app) {
                update_view(weak, app, [&](StartScreen& screen, gui::Context<StartScreen>& cx) {
                    choose_welcome_mode(screen, advanced, cx);
                });
            }),
        .finish = std::make_shared<const std::function<void(bool, gui::Window&, gui::App&)>>(
            [weak](bool accept, gui::Window& window, gui::App& app) {
                update_view(weak, app, [&](StartScreen& screen, gui::Context<StartScreen>& cx) {
                    finish_welcome(screen, accept, window, cx);
                });
            }),
    };
    return welcome_sheet(inputs, settings_or_fallback(app)->shell_settings(), window, app);
}

}  // namespace shell::home::view
