#pragma once

#include <vector>

#include "layout/compose/composition_cache.hpp"
#include "layout/model/document.hpp"

namespace layout::compose {

// One composition pass: every story shown in page frames, in story order, then page by page the stories
// shown through the page's template frames, composed for that page. The variable values are only read.
std::vector<ComposedStory> compose_stories(LayoutContext& context, const model::Document& document,
                                           const CompositionJob& job);

// Running headers and cross-reference targets as a composed document shows them.
VariableValues gather_variable_values(LayoutContext& context, const model::Document& document,
                                      const std::vector<ComposedStory>& stories);

// Composes every story of the document. When the running headers or cross-reference targets differ from
// those the context held, they replace them and the document is composed once more. Cache entries of
// stories that no longer appear are dropped.
std::vector<ComposedStory> compose_document(LayoutContext& context, const model::Document& document,
                                            const CompositionJob& job);

}  // namespace layout::compose
