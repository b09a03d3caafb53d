#pragma once

#include <string_view>

#include "texts/language.hpp"
#include "texts/lookup.hpp"

namespace texts {

// "OK", "Cancel", "Close" and "Menu", shared by the whole program.
struct UiCommonCatalogue {
#define FOLVANE_MESSAGE(field) std::string_view field;
#include "texts/fields/ui_common.inc"
#undef FOLVANE_MESSAGE
};

extern const UiCommonCatalogue ui_common_catalogues[language_count];

template <>
inline const UiCommonCatalogue& texts_of<UiCommonCatalogue>(Language language) {
    return ui_common_catalogues[record_index(language)];
}

}  // namespace texts
