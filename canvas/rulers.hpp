#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "doc_format/document_state.hpp"

namespace canvas {

inline constexpr float kRulerThickness = 20;

double points_per_unit(doc_format::Units units);

struct RulerTick {
    double position = 0;  // pixels from the ruler's start
    bool labelled = false;
    std::string label;
};

// The tick sequence of one ruler, drained by `ruler_ticks`.
struct RulerTickState {
    double step = 0;             // minor step, units
    double start = 0;            // ruler value at its start, units
    double units_per_pixel = 0;  // u
    double length = 0;           // pixels
    double label_step = 0;       // m
    std::uint16_t decimals = 0;
    std::int64_t first = 0;
    std::int64_t last = 0;
    bool exhausted = false;
};

// The sequence for a ruler starting at `start` units, `length` pixels long; none when the inputs are
// degenerate or it would hold more than 10000 ticks.
std::optional<RulerTickState> ruler_tick_state(double points_per_unit, double zoom, double start,
                                               double length);

// The next tick, or none once the indices are used up.
std::optional<RulerTick> ruler_ticks(RulerTickState& state);

}  // namespace canvas
