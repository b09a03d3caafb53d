#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "layout/model/text_format.hpp"
#include "text_engine/font_collection.hpp"
#include "text_engine/font_handle.hpp"

namespace text_engine {

// The query attributes of a format's font request: width clamped to 50..200 %, weight 0 as 1 and at
// most 1000.
QueryAttributes query_attributes(const layout::model::FontRequest& font);

// The font for a format's request (family, weight, width, italic); none when nothing matches.
FontHandle find_font(FontCollection& collection, const layout::model::TextFormat& format);

// Loads a candidate with its synthesis, shared through the collection's face cache.
FontHandle load_font(FontCollection& collection, const FontCandidate& candidate);

FacePtr open_face(const std::shared_ptr<const FontBytes>& data, std::uint32_t face_index);

}  // namespace text_engine
