#pragma once

#include "layout/model/model_error.hpp"

namespace layout::idml {

// One kind per failed read or write; its text comes from the model's idml_error_text.
using IdmlError = layout::model::IdmlFileError;

}  // namespace layout::idml
