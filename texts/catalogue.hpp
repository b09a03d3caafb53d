#pragma once

#include <string_view>

#include "texts/language.hpp"
#include "texts/lookup.hpp"
#include "texts/shell_catalogue.hpp"

namespace texts {

// The main application's texts: editor, workspace, inspector, sheets, commands, undo labels, toasts, help,
// presets and samples.
struct Catalogue {
    const ShellCatalogue& shell;
#define FOLVANE_MESSAGE(field, ...) std::string_view field;
#include "texts/messages/catalogue.def"
#undef FOLVANE_MESSAGE
};

extern const Catalogue catalogues[language_count];

template <>
inline const Catalogue& texts_of<Catalogue>(Language language) {
    return catalogues[record_index(language)];
}

}  // namespace texts
