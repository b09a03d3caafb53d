#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "shell/preferences.hpp"
#include "shell/state_file_error.hpp"

namespace shell {

// Reads "preferences.json": an object of the known keys (others skipped, none repeated) or an array
// of the values in file order. Keys not given take their defaults; any error refuses the whole file.
std::expected<Preferences, StateFileError> read_preferences_json(std::string_view text);

// All 26 keys in file order, as pretty JSON.
std::string preferences_json(const Preferences& preferences);

// The shell's settings written over `kept`, whose editor preferences stay as they are.
std::string shell_settings_json(const ShellSettings& shell, const Preferences& kept);

}  // namespace shell
