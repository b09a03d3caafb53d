#pragma once

#include <string_view>
#include <vector>

#include "gui/action.hpp"

namespace quirel_app::editor {

// A command the user can find by typing: its title in the language of the list, English search
// terms, its default keystroke in binding notation ("" when none) and the action it runs.
struct CommandRow {
    std::string_view title;
    std::string_view search_terms;
    std::string_view keys;
    gui::BoxedAction command;
};

// The 126 commands in their fixed order, titled in the interface language of the call.
std::vector<CommandRow> command_catalogue();

// Whether the query, trimmed of Unicode white space and lower-cased, is part of the lower-cased title
// or, failing that, of the search terms; an empty query matches every row.
bool command_matches(const CommandRow& row, std::string_view query);

}  // namespace quirel_app::editor
