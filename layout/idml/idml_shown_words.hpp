#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"

namespace layout::idml {

// The words of each run that stands for something the file has no mark for (a page number other than the
// current one, a text variable, a cross-reference), as the composed document shows them on the run's page.
using ShownWords = std::unordered_map<const layout::model::Run*, std::string>;

// Whether the file writes the run as the words it shows.
bool written_as_shown(const layout::model::Run& run);

// Found in the document's composition, made for `job` with the running headers and cross-reference
// targets `values`.
ShownWords idml_shown_words(const layout::model::Document& document,
                            const std::vector<layout::compose::ComposedStory>& composed,
                            const layout::compose::CompositionJob& job,
                            const layout::compose::VariableValues& values);
// The same composing the document, only when it holds such a run.
ShownWords idml_shown_words(const layout::model::Document& document,
                            const layout::compose::CompositionJob& job);
// The same dated today, with no file name.
ShownWords idml_shown_words(const layout::model::Document& document);

}  // namespace layout::idml
