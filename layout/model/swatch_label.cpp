#include "layout/model/swatch_label.hpp"

#include <cmath>

#include <fmt/format.h>

namespace layout::model {
namespace {

long percent(float v) { return std::lround(v * 100.0f); }

std::string process_label(const Process& process) {
    if (const auto* c = std::get_if<Cmyk>(&process))
        return fmt::format("C={} M={} Y={} K={}", percent(c->c), percent(c->m), percent(c->y), percent(c->k));
    if (const auto* c = std::get_if<Rgb>(&process))
        return fmt::format("R={} G={} B={}", std::lround(c->r * 255.0f), std::lround(c->g * 255.0f),
                           std::lround(c->b * 255.0f));
    if (const auto* c = std::get_if<Lab>(&process))
        return fmt::format("L={} a={} b={}", std::lround(c->l), std::lround(c->a), std::lround(c->b));
    return fmt::format("K={}", percent(1.0f - std::get<Gray>(process).v));
}

}  // namespace

std::string swatch_label(const Swatch& swatch) {
    if (!swatch.name.empty()) return swatch.name;
    if (const auto* spot = std::get_if<Spot>(&swatch.color)) {
        if (!spot->name.empty()) return spot->name;
        return process_label(spot->alternate);
    }
    return process_label(std::get<Process>(swatch.color));
}

}  // namespace layout::model
