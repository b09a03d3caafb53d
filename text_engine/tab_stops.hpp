#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "layout/model/text_props.hpp"

namespace text_engine {

// A paragraph's stops ordered by position, and the interval of the default stops beyond them.
struct TabContext {
    std::vector<layout::model::TabStop> stops;
    float interval = 36.0f;
};

TabContext sorted_tab_stops(const std::vector<layout::model::TabStop>& stops, float default_tab);

struct ChosenTab {
    layout::model::TabAlign align;
    float position = 0.0f;
    std::optional<char32_t> leader;
};

// The first stop beyond x (by more than 0.01), else the next default stop, left-aligned and bare.
ChosenTab next_tab_stop(const TabContext& tabs, float x);

// The offset of the first `c` in text[start, end) from the range's start, through the per-byte pen;
// none when the range holds no `c`.
std::optional<float> decimal_offset(std::string_view text, const std::vector<float>& positions,
                                    std::uint64_t start, std::uint64_t end, char32_t c);

}  // namespace text_engine
