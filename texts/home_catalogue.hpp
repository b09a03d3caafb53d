#pragma once

#include <string_view>

#include "texts/language.hpp"
#include "texts/lookup.hpp"
#include "texts/plural.hpp"

namespace texts {

// The home view's texts: start screen, welcome sheet, and the guide and tour settings.
struct HomeCatalogue {
#define FOLVANE_MESSAGE(field) std::string_view field;
#include "texts/fields/home.inc"
#undef FOLVANE_MESSAGE
#define FOLVANE_PLURAL(field) PluralForms field;
#include "texts/fields/home_plurals.inc"
#undef FOLVANE_PLURAL

    // The record of the current interface language.
    static const HomeCatalogue& current();
};

extern const HomeCatalogue home_catalogues[language_count];

template <>
inline const HomeCatalogue& texts_of<HomeCatalogue>(Language language) {
    return home_catalogues[record_index(language)];
}

}  // namespace texts
