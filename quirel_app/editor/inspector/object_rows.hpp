#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "doc_format/document_state.hpp"
#include "gui/app.hpp"
#include "gui/element.hpp"
#include "quirel_app/editor/options/editor_options.hpp"
#include "quirel_app/editor/widgets/num_field.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"

// The pieces the inspector's object and frame rows are made of.
namespace quirel_app::editor::inspector {

// A number shown as it stands with a fixed suffix.
widgets::NumField plain_number(std::string id, double value, std::string suffix, std::uint16_t decimals,
                               widgets::NumChange change,
                               std::optional<std::pair<std::string, std::string>> tooltip = std::nullopt);
// A length in points shown in the unit, with the unit's suffix and decimals.
widgets::NumField length_number(std::string id, double points, doc_format::Units unit,
                                widgets::NumChange change,
                                std::optional<std::pair<std::string, std::string>> tooltip = std::nullopt);

// A segment track of a fixed option group, the current value's segment raised (none when no segment
// has it).
gui::AnyElement option_row(widgets::OptionSet set, std::uint8_t current, options::OptionClick click,
                           gui::App& app, std::optional<std::string> prefix = std::nullopt);

}  // namespace quirel_app::editor::inspector
