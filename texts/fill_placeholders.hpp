#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace texts {

// One named value for a "{key}" of a text.
struct Placeholder {
    std::string_view key;
    std::string_view value;
};

// Replaces every "{key}" of each pair, pair by pair in the order given. A placeholder that no pair
// names stays as written; a value is never searched again for the pattern that inserted it.
std::string fill_placeholders(std::string_view text, std::span<const Placeholder> pairs);

inline std::string fill_placeholders(std::string_view text, std::initializer_list<Placeholder> pairs) {
    return fill_placeholders(text, std::span<const Placeholder>(pairs.begin(), pairs.size()));
}

}  // namespace texts
