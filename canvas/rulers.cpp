#include "canvas/rulers.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace canvas {

namespace {

std::int64_t saturate(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

std::string fixed(double value, unsigned decimals) {
    std::string text = fmt::format("{:.{}f}", value, decimals);
    // A value that rounds to zero from below is still zero.
    if (text.starts_with('-') && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    return text;
}

}  // namespace

double points_per_unit(doc_format::Units units) {
    switch (units) {
        case doc_format::Units::Millimetres:
            return 2.834645669291339;
        case doc_format::Units::Centimetres:
            return 28.346456692913385;
        case doc_format::Units::Inches:
            return 72;
        case doc_format::Units::Points:
            return 1;
        case doc_format::Units::Picas:
            return 12;
    }
    return 1;
}

std::optional<RulerTickState> ruler_tick_state(double points_per_unit, double zoom, double start,
                                               double length) {
    const double u = 1 / (points_per_unit * zoom);
    if (!std::isnormal(u) || u <= 0 || !std::isfinite(start) || !(length > 0)) return std::nullopt;
    const double target = 64 * u;
    const double p = std::pow(10.0, std::floor(std::log10(target)));
    double m = 10 * p;
    for (const double candidate : {p, 2 * p, 5 * p}) {
        if (candidate >= target) {
            m = candidate;
            break;
        }
    }
    double s = m / 2;
    if ((m / 10) / u >= 6) {
        s = m / 10;
    } else if ((m / 5) / u >= 6) {
        s = m / 5;
    }
    unsigned decimals = 0;
    if (m < 1) decimals = static_cast<unsigned>(std::max(0.0, -std::floor(std::log10(m))));
    const std::int64_t first = saturate(std::floor(start / s));
    const std::int64_t last = saturate(std::ceil((start + u * length) / s));
    if (static_cast<double>(last) - static_cast<double>(first) > 10000) return std::nullopt;
    return RulerTickState{s, start, u, length, m, static_cast<std::uint16_t>(decimals), first, last, false};
}

std::optional<RulerTick> ruler_ticks(RulerTickState& state) {
    while (!state.exhausted && state.first <= state.last) {
        const std::int64_t i = state.first;
        if (i == state.last) {
            state.exhausted = true;
        } else {
            ++state.first;
        }
        const double value = static_cast<double>(i) * state.step;
        const double position = (value - state.start) / state.units_per_pixel;
        if (!(position >= 0 && position <= state.length)) continue;
        const double nearest = std::round(value / state.label_step) * state.label_step;
        RulerTick tick{position, std::fabs(nearest - value) < state.step * 0.001, {}};
        if (tick.labelled) tick.label = fixed(value, state.decimals);
        return tick;
    }
    state.exhausted = true;
    return std::nullopt;
}

}  // namespace canvas
