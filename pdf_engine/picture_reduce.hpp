#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace pdf_engine {

// The size a picture is reduced to so that neither side exceeds `limit`, proportions kept; the
// picture's own size when it already fits.
std::pair<std::uint32_t, std::uint32_t> fitted_size(std::uint32_t width, std::uint32_t height,
                                                    std::uint32_t limit);

// Interleaved 8-bit samples reduced by area averaging to `new_width` by `new_height` (not larger).
std::vector<std::uint8_t> reduce_area_average(const std::vector<std::uint8_t>& samples, std::uint32_t width,
                                              std::uint32_t height, unsigned channels,
                                              std::uint32_t new_width, std::uint32_t new_height);

}  // namespace pdf_engine
