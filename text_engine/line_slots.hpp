#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "text_engine/layout_records.hpp"

namespace text_engine {

struct LineSlot {
    bool found = false;
    std::uint64_t region = 0;
    float x0 = 0.0f;
    float x1 = 0.0f;
    float baseline = 0.0f;
};

// Where the lines of one paragraph go; slots are computed in line order and cached.
struct LineSlots {
    LayoutCursor start;  // carried space unused here
    const std::vector<TextRegion>* regions = nullptr;
    std::vector<LineMetrics> metrics;  // lines beyond the list use the defaults
    LineMetrics defaults;
    float space_before = 0.0f;
    float min_width = 1.0f;
    bool align_to_grid = false;
    bool forced_break = false;
    std::uint64_t forced_line = 0;

    std::vector<LineSlot> cache;
    std::vector<LayoutCursor> cursor_after;

    void reset_cache() {
        cache.clear();
        cursor_after.clear();
    }
};

// The slot of line n; every slot before it is computed first. After a slot that was not found, every
// later line is not found either.
LineSlot line_slot(LineSlots& slots, std::uint64_t n);

// The horizontal extent of a wrap polygon within the band [top, bottom]; none when it stays outside.
std::optional<std::pair<double, double>> wrap_extent(const Polygon& polygon, double top, double bottom);

// The x intervals inside the polygon (non-zero winding) on the horizontal line at y.
std::vector<std::pair<double, double>> scanline_spans(const Polygon& polygon, double y);

}  // namespace text_engine
