#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace texts {

// The interface languages; the value is the index stored in the language byte and in preferences.
enum class Language : std::uint8_t { English, German, French, Spanish, Hungarian, Slovak, Romanian };

inline constexpr std::size_t language_count = 7;

// The position of a language's record in every catalogue array. Any byte selects one of the seven.
constexpr std::size_t record_index(Language language) {
    return static_cast<std::size_t>(language) % language_count;
}

// The two-letter code: "en", "de", "fr", "es", "hu", "sk", "ro".
std::string_view language_code(Language language);
// The language's name in its own words: "English", "Deutsch", "Français"…
std::string_view native_language_name(Language language);

// The language of the process-wide language byte; English until the launch step sets it.
Language current_language();

// Stores the language byte. Only the launch step and a change of the language preference call it.
void set_ui_language(Language language);

}  // namespace texts
