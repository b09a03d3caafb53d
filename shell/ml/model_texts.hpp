#pragma once

#include <cstddef>
#include <string_view>

namespace shell::ml {

struct ModelTexts {
    std::string_view name;
    std::string_view description;
};

// A model's name and one-line description in the current language, chosen by its id; both last
// until the process ends. Translation models ("translate-de-en") get a title naming both languages.
ModelTexts model_texts(std::string_view id);

// The name of a language by its two-letter code, in the current language; English for any other.
std::string_view language_name(std::string_view code);

// How many translation titles were made lasting so far.
std::size_t lasting_title_count();

}  // namespace shell::ml
