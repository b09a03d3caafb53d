#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf_engine/objects.hpp"

namespace pdf_engine {

// Decoded output of one filter is cut here; the cut is silent.
inline constexpr std::size_t max_decoded_stream_bytes = 67108864;

// Where the data of a stream lies after its dictionary (which ended at `after_dict`).
std::optional<Span> stream_data_range(std::string_view source, const std::vector<Entry>& entries,
                                      std::uint64_t after_dict);

// Applies the stream's filters and predictor; `value_source` holds the bytes the entries' spans refer to.
std::optional<std::string> decode_stream(const std::vector<Entry>& entries, std::string_view value_source,
                                         std::string_view raw);

std::optional<double> parse_real_text(std::string_view bytes);
std::int64_t number_or_default(std::string_view source, Span value_span, std::int64_t fallback);
std::optional<std::string> undo_png_predictor(std::string_view data, std::size_t row_length,
                                              std::size_t bytes_per_pixel);

// Inflates a zlib stream, output cut at `limit` bytes; nothing when the data is corrupt or incomplete.
std::optional<std::string> inflate_zlib(std::string_view data, std::size_t limit = max_decoded_stream_bytes);

}  // namespace pdf_engine
