#pragma once

#include <cstdint>

#include "layout/model/document.hpp"

namespace doc_format::fixtures {

// A document made from `seed`: every record kind of the rich document, recombined and with values drawn
// at random, all inside the ranges the limits keep, so that checking leaves it unchanged.
layout::model::Document generated_document(std::uint64_t seed);

}  // namespace doc_format::fixtures
