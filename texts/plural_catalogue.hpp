#pragma once

#include "texts/language.hpp"
#include "texts/lookup.hpp"
#include "texts/plural.hpp"

namespace texts {

// The main application's counted messages; pass an entry to plural_text.
struct PluralCatalogue {
#define FOLVANE_PLURAL(field) PluralForms field;
#include "texts/fields/plurals.inc"
#undef FOLVANE_PLURAL
};

extern const PluralCatalogue plural_catalogues[language_count];

template <>
inline const PluralCatalogue& texts_of<PluralCatalogue>(Language language) {
    return plural_catalogues[record_index(language)];
}

}  // namespace texts
