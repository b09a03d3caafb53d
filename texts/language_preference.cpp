#include "texts/language_preference.hpp"

#include <algorithm>

#include "texts/system_language.hpp"

namespace texts {
namespace {

Language capped(std::uint8_t preference) {
    return static_cast<Language>(std::min<std::uint8_t>(preference, language_count - 1));
}

}  // namespace

Language launch_language(std::uint8_t preference) {
    return preference == follow_system_language ? system_language() : capped(preference);
}

std::optional<Language> language_after_change(std::uint8_t old_preference, std::uint8_t new_preference) {
    if (new_preference == old_preference) return std::nullopt;
    if (new_preference == follow_system_language) return system_language();
    return capped(new_preference);
}

}  // namespace texts
