#include "quirel_app/editor/inspector/object_rows.hpp"

#include "quirel_app/editor/numbers.hpp"

namespace quirel_app::editor::inspector {

widgets::NumField plain_number(std::string id, double value, std::string suffix, std::uint16_t decimals,
                               widgets::NumChange change,
                               std::optional<std::pair<std::string, std::string>> tooltip) {
    widgets::NumField field;
    field.value = value;
    field.id = std::move(id);
    field.suffix = std::move(suffix);
    field.tooltip = std::move(tooltip);
    field.on_change = std::move(change);
    field.decimals = decimals;
    return field;
}

widgets::NumField length_number(std::string id, double points, doc_format::Units unit,
                                widgets::NumChange change,
                                std::optional<std::pair<std::string, std::string>> tooltip) {
    return plain_number(std::move(id), points / points_per_unit(unit), std::string(units_label(unit)),
                        units_decimals(unit), std::move(change), std::move(tooltip));
}

gui::AnyElement option_row(widgets::OptionSet set, std::uint8_t current, options::OptionClick click,
                           gui::App& app, std::optional<std::string> prefix) {
    const auto items = widgets::option_items<std::uint8_t>(set);
    const std::string id = prefix ? *prefix : std::string(widgets::option_set(set).prefix);
    return widgets::option_group(app, items, current, std::move(click), id, widgets::option_colors(app));
}

}  // namespace quirel_app::editor::inspector
