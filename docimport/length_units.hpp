#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace docimport {

// The units a length is written in, as ODF and CSS both name them, in points each; none is the end of
// another, so a length's unit is the one it ends with.
inline constexpr std::array<std::pair<std::string_view, float>, 6> kLengthUnits = {{{"in", 72.0f},
                                                                                    {"cm", 72.0f / 2.54f},
                                                                                    {"mm", 72.0f / 25.4f},
                                                                                    {"pt", 1.0f},
                                                                                    {"pc", 12.0f},
                                                                                    {"px", 0.75f}}};

}  // namespace docimport
