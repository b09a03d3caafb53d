#pragma once

#include <cstddef>
#include <expected>
#include <string_view>

#include "models/model_error.hpp"
#include "models/model_records.hpp"

namespace models {

inline constexpr std::size_t max_manifest_bytes = 256 * 1024;
inline constexpr std::size_t max_models = 64;
inline constexpr std::size_t max_files = 16;
inline constexpr std::uint64_t max_file_size = std::uint64_t{1} << 32;

// Reads a catalogue text and checks every rule the other parts rely on: safe folder and file names,
// unique ids, needs that resolve without chains, checksums in their form, bounded counts and sizes.
// The first broken rule is the error.
std::expected<ModelList, ModelError> read_model_manifest(std::string_view text);

}  // namespace models
