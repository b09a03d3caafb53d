#pragma once

#include <optional>

#include "layout/compose/composition_cache.hpp"
#include "layout/model/document.hpp"

namespace layout::compose {

// Lays the story along the text path of its first chain frame: every paragraph gives one line, the lines
// follow each other along the path, spaced by half the font size of each following paragraph's first run.
// The frame must carry a text path.
ComposedStory compose_on_path(LayoutContext& context, const model::Document& document,
                              const CompositionJob& job, const model::Story& story,
                              std::optional<std::uint64_t> template_page, ChainFrame frame);

}  // namespace layout::compose
