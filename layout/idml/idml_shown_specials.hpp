#pragma once

#include <string>
#include <unordered_map>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"

namespace layout::idml {

// The words of each run of the document whose special the file has no mark for (page numbers but the
// current one, text variables, cross-references), as the composed document shows them on the run's page.
using ShownSpecials = std::unordered_map<const layout::model::Run*, std::string>;

// Whether the file writes the run as the words it shows.
bool written_as_shown(const layout::model::Run& run);

// Composes the document only when it holds such a run.
ShownSpecials idml_shown_specials(const layout::model::Document& document,
                                  const layout::compose::CompositionJob& job);
// The same dated today, with no file name: an export knows none.
ShownSpecials idml_shown_specials(const layout::model::Document& document);

}  // namespace layout::idml
