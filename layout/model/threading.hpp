#pragma once

#include <cstddef>
#include <expected>
#include <vector>

#include "layout/model/document.hpp"
#include "layout/model/model_error.hpp"

namespace layout::model {

// Puts a new text frame showing a new story of the given blocks on top of a page, on the first unlocked
// layer (a new "Layer 1" when there is none). Ids are taken story first, then frame, then layer.
std::expected<Id, ModelError> add_page_text_frame(Document& document, std::size_t page, Rect bounds,
                                                  BlockList blocks);

// Lets A's story continue in frame B: B joins A's chain right after A, and the text of B's story (from its
// first paragraph with runs, or first table) is appended to A's story. B's story is removed; callers pass a
// B that is the only frame of its story. Two frames on pages, or two on templates, may be threaded.
std::expected<void, ModelError> thread_frames(Document& document, Id a, Id b);

}  // namespace layout::model
