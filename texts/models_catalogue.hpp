#pragma once

#include <string_view>

#include "texts/language.hpp"
#include "texts/lookup.hpp"

namespace texts {

// The on-device models' texts: names, descriptions, the Models page, toasts and acknowledgements.
struct ModelsCatalogue {
#define FOLVANE_MESSAGE(field) std::string_view field;
#include "texts/fields/models.inc"
#undef FOLVANE_MESSAGE
};

extern const ModelsCatalogue models_catalogues[language_count];

template <>
inline const ModelsCatalogue& texts_of<ModelsCatalogue>(Language language) {
    return models_catalogues[record_index(language)];
}

}  // namespace texts
