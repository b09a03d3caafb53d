#pragma once

#include <string_view>

#include "texts/language.hpp"
#include "texts/lookup.hpp"

namespace texts {

// The widget library's texts: tour coach marks, tooltips, toasts, layer list, tabs, number fields.
struct UiCatalogue {
#define FOLVANE_MESSAGE(field) std::string_view field;
#include "texts/fields/ui.inc"
#undef FOLVANE_MESSAGE
};

extern const UiCatalogue ui_catalogues[language_count];

template <>
inline const UiCatalogue& texts_of<UiCatalogue>(Language language) {
    return ui_catalogues[record_index(language)];
}

}  // namespace texts
