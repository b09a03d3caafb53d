#pragma once

#include <cstddef>
#include <expected>
#include <vector>

#include "layout/idml/idml_error.hpp"
#include "layout/model/document.hpp"

namespace layout::idml {

// A new document from the bytes of an IDML package; the buffer is released in every outcome.
std::expected<layout::model::Document, IdmlError> read_idml(std::vector<std::byte> bytes);

}  // namespace layout::idml
