#include "shell/settings/general_page.hpp"

#include <memory>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/theme.hpp"
#include "shell/app_host.hpp"
#include "shell/settings/setting_rows.hpp"
#include "shell/settings/setting_setters.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/home_catalogue.hpp"
#include "texts/language_preference.hpp"
#include "texts/shell_catalogue.hpp"
#include "texts/system_language.hpp"
#include "ui/components/button.hpp"
#include "ui/components/segmented.hpp"

namespace shell::settings {
namespace {

bool offers_guided_help(gui::App& app) {
    const AppContent* content = app_host(app)->content();
    return content != nullptr && content->offers_motion_and_mode_settings();
}

std::uint8_t on_launch_byte(LaunchChoice choice) {
    return static_cast<std::uint8_t>(choice);
}

gui::AnyElement recent_control(gui::App& app, const ShellSettings& settings) {
    const auto& shell = texts::current_texts<texts::ShellCatalogue>();
    std::vector<ChoiceEntry<std::uint64_t>> options{{std::string(shell.recent_keep_none), 0}};
    for (std::uint64_t count : {5, 10, 15, 20}) options.push_back({std::to_string(count), count});
    const bool has_recent = app_host(app)->has_recent_documents(app);
    return gui::div()
        .flex_row()
        .items_center()
        .gap(gui::px(8))
        .child(choice_dropdown<std::uint64_t>("recent-limit", std::move(options), settings.recent_limit,
                                              &set_recent_limit))
        .child(gui_kit::button("clear-recent-list")
                   .label(std::string(shell.recent_clear))
                   .style(gui_kit::ButtonStyle::Outlined)
                   .disabled(!has_recent)
                   .on_click([](gui::Window&, gui::App& app) { app_host(app)->clear_recent_documents(app); }))
        .into_element();
}

std::vector<gui::AnyElement> guide_rows(gui::App& app, const ShellSettings& settings) {
    const auto& home = texts::HomeCatalogue::current();
    namespace segmented = ui::components::segmented;
    namespace button = ui::components::button;
    std::vector<gui::AnyElement> rows;
    rows.push_back(
        setting_row(app, std::string(home.start_in_label), std::string(home.start_in_hint),
                    segmented::SegmentedControl{.segments = {{.label = std::string(home.mode_simple)},
                                                             {.label = std::string(home.mode_advanced)}},
                                                .id = gui::ElementId("setting-mode"),
                                                .selected = settings.advanced ? 1u : 0u,
                                                .on_change = std::make_shared<const segmented::OnChange>(
                                                    [](std::size_t index, gui::Window&, gui::App& app) {
                                                        change_shell_setting(app, [&](ShellSettings& s) {
                                                            pick_interface_mode(s, index);
                                                        });
                                                    })}
                        .into_element()));
    rows.push_back(setting_row(app, std::string(home.guide_on_task_start), std::nullopt,
                               setting_switch("show-guides", settings.show_guides, &set_show_guides)));
    rows.push_back(setting_row(
        app, std::string(home.replay_welcome), std::string(home.replay_welcome_hint),
        button::Button{.id = gui::ElementId("replay-tour"),
                       .label = std::string(home.show_tour),
                       .on_click = std::make_shared<const button::OnClick>(
                           [](gui::Window&, gui::App& app) { change_shell_setting(app, &replay_welcome); })}
            .into_element()));
    return rows;
}

}  // namespace

std::vector<ChoiceEntry<std::uint8_t>> language_options() {
    const auto& shell = texts::current_texts<texts::ShellCatalogue>();
    std::vector<ChoiceEntry<std::uint8_t>> options;
    options.push_back(
        {texts::fill_placeholders(shell.language_follow_system,
                                  {{"language", texts::native_language_name(texts::system_language())}}),
         texts::follow_system_language});
    for (std::uint8_t index = 0; index < texts::language_count; ++index)
        options.push_back(
            {std::string(texts::native_language_name(static_cast<texts::Language>(index))), index});
    return options;
}

std::vector<gui::AnyElement> render_general_page(gui::App& app, const ShellSettings& settings,
                                                 std::vector<gui::AnyElement> extra_rows) {
    const auto& shell = texts::current_texts<texts::ShellCatalogue>();
    std::vector<gui::AnyElement> rows;
    rows.push_back(
        setting_row(app, std::string(shell.language_title), std::string(shell.language_description),
                    choice_dropdown<std::uint8_t>("language", language_options(),
                                                  language_byte(settings.language), &set_language)));
    if (app_host(app)->keeps_recent_documents()) {
        rows.push_back(
            setting_row(app, std::string(shell.on_launch_title), std::nullopt,
                        choice_dropdown<std::uint8_t>("on-launch",
                                                      {{std::string(shell.on_launch_start_screen), 0},
                                                       {std::string(shell.on_launch_last_document), 1}},
                                                      on_launch_byte(settings.on_launch), &set_on_launch)));
        rows.push_back(setting_row(app, std::string(shell.recent_title),
                                   std::string(shell.recent_description), recent_control(app, settings)));
    }
    for (auto& row : extra_rows) rows.push_back(std::move(row));
    std::vector<gui::AnyElement> sections;
    sections.push_back(settings_section(app, std::move(rows)));
    if (offers_guided_help(app)) sections.push_back(settings_section(app, guide_rows(app, settings)));
    return sections;
}

gui::AnyElement appearance_segment(gui::App& app, const ChooserLook& look, std::uint8_t index, bool selected,
                                   std::string label, std::string_view icon) {
    const gui::Rgba text = gui_kit::theme_color(app, selected ? "foreground" : "muted.foreground");
    auto segment = gui::div()
                       .id(gui::ElementId("appearance-" + std::to_string(index)))
                       .role(gui::Role::RadioButton)
                       .label(label)
                       .toggled(selected)
                       .flex_row()
                       .items_center()
                       .h(gui::px(26))
                       .p_x(gui::px(10))
                       .gap(gui::px(6))
                       .rounded(6)
                       .cursor_pointer()
                       .text_size(gui::px(12))
                       .font_weight(500)
                       .whitespace_nowrap()
                       .text_color(text);
    if (selected) {
        std::move(segment).bg(look.selected()).shadow({gui::BoxShadow{{0, 0, 0, 0.05f}, {0, 1}, 2, 0}});
    }
    return std::move(segment)
        .child(gui_kit::icon("icons/" + std::string(icon) + ".svg", 13).flex_none().text_color(text))
        .child_text(std::move(label))
        .on_click(
            [index](const gui::ClickEvent&, gui::Window&, gui::App& app) { pick_appearance(index, app); })
        .into_element();
}

std::vector<gui::AnyElement> render_appearance_page(gui::App& app, const ShellSettings& settings,
                                                    std::vector<gui::AnyElement> extra_rows) {
    const auto& shell = texts::current_texts<texts::ShellCatalogue>();
    const ChooserLook look{gui_kit::theme(app).is_dark()};
    const auto current = static_cast<std::uint8_t>(settings.appearance);
    auto chooser = gui::div()
                       .id("appearance-chooser")
                       .role(gui::Role::RadioGroup)
                       .flex_row()
                       .items_center()
                       .p(gui::px(2))
                       .gap(gui::px(2))
                       .rounded(6)
                       .bg(look.track());
    const std::string_view labels[] = {shell.colour_scheme_system, shell.colour_scheme_light,
                                       shell.colour_scheme_dark};
    const std::string_view icons[] = {"monitor", "sun", "moon"};
    for (std::uint8_t index = 0; index < 3; ++index) {
        std::move(chooser).child(
            appearance_segment(app, look, index, index == current, std::string(labels[index]), icons[index]));
    }
    std::vector<gui::AnyElement> rows;
    rows.push_back(setting_row(app, std::string(shell.colour_scheme_title), std::nullopt,
                               std::move(chooser).into_element()));
    if (offers_guided_help(app)) {
        const auto& home = texts::HomeCatalogue::current();
        rows.push_back(
            setting_row(app, std::string(home.reduce_motion), std::string(home.reduce_motion_hint),
                        setting_switch("reduce-motion", settings.reduce_motion, &set_reduce_motion)));
    }
    for (auto& row : extra_rows) rows.push_back(std::move(row));
    std::vector<gui::AnyElement> sections;
    sections.push_back(settings_section(app, std::move(rows)));
    return sections;
}

}  // namespace shell::settings
