#pragma once

#include <string_view>

#include "texts/areas/all.hpp"
#include "texts/language.hpp"
#include "texts/lookup.hpp"
#include "texts/shell_catalogue.hpp"

namespace texts {

// The main application's texts: editor, workspace, inspector, sheets, commands, undo labels, toasts, help,
// presets and samples. Each area is a record of its own (texts/areas/<area>.hpp), so a source that
// shows one area can take and include just that one.
struct Catalogue : FOLVANE_CATALOGUE_AREAS {
    const ShellCatalogue& shell;
};

extern const Catalogue catalogues[language_count];

template <>
inline const Catalogue& texts_of<Catalogue>(Language language) {
    return catalogues[record_index(language)];
}

}  // namespace texts
