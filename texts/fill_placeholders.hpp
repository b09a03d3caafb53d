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

// Replaces every "{key}" that a pair names, in one pass from left to right: a value is put in where
// its placeholder stands and never searched again, so a name such as "{fonts}" given as a value
// stays as written. A placeholder that no pair names stays too; the first pair of a key wins.
std::string fill_placeholders(std::string_view text, std::span<const Placeholder> pairs);

inline std::string fill_placeholders(std::string_view text, std::initializer_list<Placeholder> pairs) {
    return fill_placeholders(text, std::span<const Placeholder>(pairs.begin(), pairs.size()));
}

}  // namespace texts
