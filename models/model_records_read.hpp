#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "models/model_records.hpp"

namespace models {

// Parses a catalogue text into its records, each table taking only its own keys. The error is the
// TOML reader's message; no catalogue rule is applied here.
std::expected<ModelList, std::string> read_model_records(std::string_view text);

}  // namespace models
