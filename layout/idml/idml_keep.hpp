#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <optional>

#include "layout/model/text_props.hpp"

namespace layout::idml {

// The keep settings a style names, its own or through the styles it is based on: a style names only
// what differs from the one under it, so a switch turned on takes its line counts from below.
struct IdmlKeepNamed {
    std::optional<std::uint8_t> with_next;
    std::optional<bool> lines_together;  // the switch over the three below
    std::optional<bool> all_lines;
    std::optional<std::uint8_t> first_lines;
    std::optional<std::uint8_t> last_lines;
    bool any = false;  // the element itself names one of them
};

// What this element names, the rest taken from `under`.
IdmlKeepNamed read_idml_keep_named(pugi::xml_node element, const IdmlKeepNamed& under);

// The keep a paragraph of these settings has: lines are held only where the switch is on.
layout::model::Keep idml_keep_from(const IdmlKeepNamed& named);

}  // namespace layout::idml
