#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// The value with at most `decimals` digits after the point and no trailing zeros; "-0" reads "0".
std::string format_decimal(double value, unsigned short decimals);

// What the user typed into a number field: a number or a small sum ("12+4", "50%", "*2") with an
// optional unit suffix and a decimal comma. Percentages and a leading "*" or "/" refer to
// `reference`, the field's current value. Nothing when the text is no valid entry.
std::optional<double> evaluate_number_text(std::string_view text, std::optional<std::string_view> unit,
                                           double reference);

}  // namespace ui
