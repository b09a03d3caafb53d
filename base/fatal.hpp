#pragma once

#include <string_view>

namespace base {

// Stops the program when a rule that must hold is broken; the message names the rule.
[[noreturn]] void fatal(std::string_view message);

}  // namespace base
