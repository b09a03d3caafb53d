#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "shell/self_test.hpp"

namespace shell {

// The judgement of the "PDF" check on the exported bytes: "not a PDF", or "fonts left out" when a
// document with stories has no font descriptor or fewer embedded font files than descriptors.
CheckOutcome pdf_check_outcome(std::string_view pdf, bool has_stories);

// The judgement of the "IDML round trip" check on what came back.
CheckOutcome idml_check_outcome(std::size_t pages, std::size_t pages_back, std::span<const std::string> texts,
                                std::span<const std::string> texts_back);

// The judgement of the "EPUB" check on the written bytes: "not a zip" unless they begin "PK".
CheckOutcome epub_check_outcome(std::string_view epub);

}  // namespace shell
