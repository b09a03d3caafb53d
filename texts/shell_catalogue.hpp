#pragma once

#include <string_view>

#include "texts/language.hpp"
#include "texts/lookup.hpp"
#include "texts/ui_common_catalogue.hpp"

namespace texts {

// The shell's texts: application and window menus, settings, updates, dates and times.
struct ShellCatalogue {
    const UiCommonCatalogue& common;
#define FOLVANE_MESSAGE(field) std::string_view field;
#include "texts/fields/shell.inc"
#undef FOLVANE_MESSAGE
};

extern const ShellCatalogue shell_catalogues[language_count];

template <>
inline const ShellCatalogue& texts_of<ShellCatalogue>(Language language) {
    return shell_catalogues[record_index(language)];
}

}  // namespace texts
