#pragma once

#include <string_view>

namespace gui_kit {

// Whether a file named `a` is listed before one named `b`: letters whatever their case, and a run of
// digits by its number, so "Folder 2" comes before "Folder 10" and "apple" before "Banana". Names
// equal by that rule ("A" and "a", "07" and "7") keep byte order, so no two names tie.
bool listed_before(std::string_view a, std::string_view b);

}  // namespace gui_kit
