#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quirel_app/editor/sheets/auto_styles_sheet.hpp"

namespace quirel_app::editor::auto_styles {

struct ParsedRules {
    std::vector<layout::model::GrepRule> rules;
    std::size_t left_out = 0;  // non-empty lines that gave no rule
};

// One rule a line, "pattern => style": split at the last "=>"; the style text, lower-cased, names the
// first character style whose id or shown name it equals (the rule keeps the id); the pattern must
// compile. At most 32 rules; blank lines are skipped uncounted.
ParsedRules parse_rule_lines(std::string_view text,
                             const std::vector<std::pair<std::string, std::string>>& character_styles);

// The opening style and its reach, the matching rules, and "Apply".
gui::AnyElement auto_styles_sheet_render(AutoStylesSheet& sheet, gui::Window& window,
                                         gui::Context<AutoStylesSheet>& cx);

}  // namespace quirel_app::editor::auto_styles
