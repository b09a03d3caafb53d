#pragma once

#include <string_view>

#include "texts/language.hpp"
#include "texts/lookup.hpp"

namespace texts {

// The custom-colour picker's texts.
struct ColourPickerCatalogue {
#define FOLVANE_MESSAGE(field) std::string_view field;
#include "texts/fields/colour_picker.inc"
#undef FOLVANE_MESSAGE
};

extern const ColourPickerCatalogue colour_picker_catalogues[language_count];

template <>
inline const ColourPickerCatalogue& texts_of<ColourPickerCatalogue>(Language language) {
    return colour_picker_catalogues[record_index(language)];
}

}  // namespace texts
