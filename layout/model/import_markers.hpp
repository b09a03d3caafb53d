#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "layout/model/numbering.hpp"
#include "layout/model/text_props.hpp"

namespace layout::model {

// Turns the list markers of imported paragraphs, in reading order, into lists that show what the
// markers show: numbers, letters and Roman numerals counted as composition counts them, with a start
// wherever the source's number is not the one that counting would give.
class ImportMarkers {
  public:
    // The list of a paragraph marked `marker` at `level`; none for an empty marker, which shows nothing.
    std::optional<List> list_for(std::string_view marker, std::uint8_t level);

  private:
    static constexpr std::size_t kLevels = 9;
    std::array<std::uint32_t, kLevels> counters_{};             // as composition counts, by level
    std::array<std::optional<NumberStyle>, kLevels> styles_{};  // of the numbered list open at each level
};

}  // namespace layout::model
