#pragma once

#include <unordered_map>

#include "layout/model/document.hpp"

namespace layout::epub {

// The link of each story whose every frame on the pages links to the same place. A book has no frames,
// so the story's text takes that link where a run has none of its own; a story whose frames link to
// different places, or not all of them anywhere, has none here.
std::unordered_map<layout::model::Id, layout::model::Link> story_frame_links(
    const layout::model::Document& document);

}  // namespace layout::epub
