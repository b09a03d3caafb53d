#pragma once

#include <string>

#include "models/model_records.hpp"

namespace models {

// The catalogue built into the program, read on first use on any thread and shared read-only until
// the process ends. A built-in text that breaks a rule stops the program. Without a built-in text the
// catalogue lists no model.
const ModelList& model_catalogue();

// Whether the program carries a catalogue text, and that text.
bool has_built_in_catalogue();
std::string_view built_in_catalogue_text();

// For tests: the text that the first use reads in place of the built-in one. Stops the program when
// the catalogue was read already.
void install_model_catalogue(std::string text);

}  // namespace models
