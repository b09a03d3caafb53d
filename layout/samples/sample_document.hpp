#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "doc_format/document_state.hpp"

namespace layout::samples {

inline constexpr std::size_t kSampleCount = 7;

// The samples by index.
inline constexpr std::array<std::string_view, kSampleCount> sample_ids = {
    "flyer", "poster", "trifold", "menu", "newsletter", "card", "booklet",
};

// A new document of the sample with that index (below kSampleCount), in the interface language.
doc_format::DocumentState build_sample_document(std::size_t index);

}  // namespace layout::samples
