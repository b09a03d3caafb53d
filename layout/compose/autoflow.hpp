#pragma once

#include <cstdint>
#include <expected>

#include "layout/compose/composition_cache.hpp"
#include "layout/model/document.hpp"
#include "layout/model/model_error.hpp"

namespace layout::compose {

// One call inserts at most this many pages.
inline constexpr std::uint64_t kMostAutoflowPages = 500;

// Pages to add for an overset story of `blocks` blocks, `placed` of them placed in `frames` frames: about
// as many frames as the unplaced blocks need at the density reached so far, at least 1, within what is
// left of the call's 500 pages and of the document's 10000.
std::uint64_t autoflow_page_estimate(std::uint64_t blocks, std::uint64_t placed, std::uint64_t frames,
                                     std::uint64_t added, std::uint64_t pages);

// While the story is overset, adds pages after the page of its last frame, each with a text frame inside
// the margins threaded on to the story, and composes again; once it fits, the trailing new pages left
// empty are removed. Gives the pages added. The document keeps every change made before an error.
std::expected<std::uint64_t, model::ModelError> autoflow(model::Document& document, model::Id story,
                                                         LayoutContext& context, const CompositionJob& job);

}  // namespace layout::compose
