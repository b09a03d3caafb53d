#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "layout/compose/composition_cache.hpp"
#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"

namespace layout::scene {

// Composes the document for drawing, printing or export with its display name (the name on its tab,
// empty in the self-test) and today's date. The context holds the document's fonts and caches.
std::vector<compose::ComposedStory> export_job_context(compose::LayoutContext& context,
                                                       std::string_view display_name,
                                                       const model::Document& document);
// The same for a name and date already chosen, which the export's other writers show too.
std::vector<compose::ComposedStory> export_job_context(compose::LayoutContext& context,
                                                       const compose::CompositionJob& job,
                                                       const model::Document& document);

}  // namespace layout::scene
