#pragma once

#include <cstdint>
#include <optional>

#include "texts/language.hpp"

namespace texts {

// The language preference: 0 to 6 choose a language, this value follows the system.
inline constexpr std::uint8_t follow_system_language = 255;

// The language to store at launch for a preference: the system's when it follows the system,
// else the preference with values above 6 taken as Romanian.
Language launch_language(std::uint8_t preference);

// The language to store when the preference changes from `old_preference` to `new_preference`;
// none when the language byte must stay as it is.
std::optional<Language> language_after_change(std::uint8_t old_preference, std::uint8_t new_preference);

}  // namespace texts
