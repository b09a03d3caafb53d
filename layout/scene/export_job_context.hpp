#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "layout/compose/composition_cache.hpp"
#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"

namespace layout::scene {

// What composition needs beyond the document: its display name and today's date.
struct DocumentVariables {
    std::string name;
    compose::CompositionDate today;
};

// Composes the document for drawing, printing or export with its display name (the name on its tab,
// empty in the self-test) and today's date. The context holds the document's fonts and caches.
std::vector<compose::ComposedStory> export_job_context(compose::LayoutContext& context,
                                                       std::string_view display_name,
                                                       const model::Document& document);

}  // namespace layout::scene
