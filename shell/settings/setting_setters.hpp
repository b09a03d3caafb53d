#pragma once

#include <cstdint>

#include "shell/preferences.hpp"

namespace shell::settings {

// Each changes one field of the shell settings to the control's value.
void set_language(ShellSettings& settings, std::uint8_t language);  // 255 follows the system
void set_check_updates(ShellSettings& settings, bool on);
void set_recent_limit(ShellSettings& settings, std::uint64_t count);
void set_on_launch(ShellSettings& settings, std::uint8_t choice);
void set_show_guides(ShellSettings& settings, bool on);
void set_reduce_motion(ShellSettings& settings, bool on);
// The start screen shows its welcome sheet again.
void replay_welcome(ShellSettings& settings);
// Segment 1 is the advanced interface, any other the simple one.
void pick_interface_mode(ShellSettings& settings, std::size_t segment);

}  // namespace shell::settings
