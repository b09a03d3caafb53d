#include "quirel_app/editor/preferences/preferences_page.hpp"

#include <array>
#include <functional>
#include <memory>

#include "base/json_write.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/toggles.hpp"
#include "quirel_app/editor/preferences/icon_codes.hpp"
#include "quirel_app/editor/preferences/preference_setters.hpp"
#include "shell/choice_items.hpp"
#include "shell/settings/setting_rows.hpp"
#include "shell/settings_store.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"

namespace quirel_app::editor {
namespace {

using texts::Catalogue;

constexpr std::array<std::string_view Catalogue::*, 5> unit_names = {
    &Catalogue::pref_unit_millimetres, &Catalogue::pref_unit_centimetres, &Catalogue::pref_unit_inches,
    &Catalogue::pref_unit_points, &Catalogue::pref_unit_picas};
constexpr std::array<double, 5> nudge_values = {0.25, 0.5, 1, 2, 5};
constexpr std::array<double, 4> min_ppi_values = {150, 200, 250, 300};

// A button showing the option equal to the current value (empty when none is), whose menu offers
// every option; choosing one hands its value to `set`.
template <typename Value>
gui::AnyElement dropdown(std::string id, std::vector<shell::ChoiceEntry<Value>> options, Value current,
                         void (*set)(Value, gui::App&)) {
    auto change = std::make_shared<const std::function<void(Value, gui::App&)>>(set);
    return gui_kit::button(std::move(id))
        .label(shell::settings::choice_label(options, current))
        .style(gui_kit::ButtonStyle::Outlined)
        .dropdown_menu([options = std::move(options), current, change](gui::Window&, gui::App&) {
            return shell::choice_menu_items(gui_kit::Menu{}, options, current, change).items;
        })
        .into_element();
}

std::vector<shell::ChoiceEntry<std::uint8_t>> unit_options() {
    const auto& text = texts::current_texts<Catalogue>();
    std::vector<shell::ChoiceEntry<std::uint8_t>> options;
    for (std::size_t i = 0; i < unit_names.size(); ++i)
        options.push_back({std::string(text.*unit_names[i]), static_cast<std::uint8_t>(i)});
    return options;
}

template <std::size_t N>
std::vector<shell::ChoiceEntry<double>> value_options(std::string_view text,
                                                      const std::array<double, N>& values) {
    std::vector<shell::ChoiceEntry<double>> options;
    for (double value : values) options.push_back({value_label(text, value), value});
    return options;
}

}  // namespace

shell::AppSettingsPage preferences_page_entry() {
    return {preferences_page_key,
            [] { return std::string(texts::current_texts<Catalogue>().settings_page_pages); },
            icon_name(preferences_page_icon)};
}

std::string value_label(std::string_view text, double value) {
    std::string number;
    base::json::write_float(value, number);
    if (number.ends_with(".0")) number.resize(number.size() - 2);
    return texts::fill_placeholders(text, {{"n", number}});
}

gui::AnyElement preference_switch(std::string id, bool on, PreferenceFlagSetter setter) {
    return gui_kit::switch_toggle(std::move(id), on, "", [setter](bool value, gui::Window&, gui::App& app) {
        shell::change_preference(app, [&](shell::Preferences& p) { setter(p, value); });
    });
}

std::vector<gui::AnyElement> render_preferences_page(std::string_view page, gui::App& app) {
    std::vector<gui::AnyElement> rows;
    if (page != preferences_page_key) return rows;
    const shell::Preferences settings = shell::current_settings(app);
    const auto& text = texts::current_texts<Catalogue>();
    using shell::settings::setting_row;
    rows.push_back(
        setting_row(app, std::string(text.pref_units_label), std::nullopt,
                    dropdown<std::uint8_t>("units", unit_options(), static_cast<std::uint8_t>(settings.units),
                                           &set_units_pref)));
    rows.push_back(setting_row(app, std::string(text.pref_nudge_label), std::nullopt,
                               dropdown<double>("nudge", value_options(text.pref_points_value, nudge_values),
                                                settings.nudge, &set_nudge_pref)));
    rows.push_back(setting_row(app, std::string(text.pref_min_ppi_label), std::string(text.pref_min_ppi_hint),
                               dropdown<double>("min-ppi", value_options(text.pref_ppi_value, min_ppi_values),
                                                settings.min_ppi, &set_min_ppi_pref)));
    rows.push_back(setting_row(
        app, std::string(text.pref_snap_label), std::nullopt,
        preference_switch("snap", settings.snap, [](shell::Preferences& p, bool on) { p.snap = on; })));
    rows.push_back(setting_row(
        app, std::string(text.pref_hints_label), std::string(text.pref_hints_hint),
        preference_switch("hints", settings.hints, [](shell::Preferences& p, bool on) { p.hints = on; })));
    rows.push_back(
        setting_row(app, std::string(text.pref_backup_label), std::string(text.pref_backup_hint),
                    preference_switch("backup", settings.backup_on_save,
                                      [](shell::Preferences& p, bool on) { p.backup_on_save = on; })));
    return rows;
}

}  // namespace quirel_app::editor
