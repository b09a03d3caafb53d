#include "color_management/swatch_colors.hpp"

#include <algorithm>
#include <cmath>

#include "base/try.hpp"

namespace color_management {

using namespace layout::model;

namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Process tint_process(const Process& process, float t) {
    return std::visit(
        [t](const auto& p) -> Process {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, Rgb>) {
                return Rgb{1.0f - (1.0f - p.r) * t, 1.0f - (1.0f - p.g) * t, 1.0f - (1.0f - p.b) * t};
            } else if constexpr (std::is_same_v<T, Cmyk>) {
                return Cmyk{p.c * t, p.m * t, p.y * t, p.k * t};
            } else if constexpr (std::is_same_v<T, Lab>) {
                return Lab{100.0f - (100.0f - p.l) * t, p.a * t, p.b * t};
            } else {
                return Gray{1.0f - t * (1.0f - p.v)};
            }
        },
        process);
}

}  // namespace

Color tint_color(const Color& color, float t) {
    if (const auto* spot = std::get_if<Spot>(&color)) {
        Spot out = *spot;
        out.tint = clamp01(t * spot->tint);
        return out;
    }
    return tint_process(std::get<Process>(color), std::isnan(t) ? 0.0f : clamp01(t));
}

std::expected<std::array<float, 4>, ColorError> convert_swatch_color(const ColorConverter& converter,
                                                                     const Color& color) {
    if (const auto* process = std::get_if<Process>(&color)) {
        if (const auto* cmyk = std::get_if<Cmyk>(process))
            return std::array<float, 4>{cmyk->c, cmyk->m, cmyk->y, cmyk->k};
    }
    if (const auto* spot = std::get_if<Spot>(&color)) {
        if (const auto* cmyk = std::get_if<Cmyk>(&spot->alternate)) {
            const float t = std::isnan(spot->tint) ? 0.0f : clamp01(spot->tint);
            return std::array<float, 4>{cmyk->c * t, cmyk->m * t, cmyk->y * t, cmyk->k * t};
        }
    }
    BASE_TRY_INTO(values, convert_color(converter, color, *cmyk_context(converter)));
    std::array<float, 4> out{};
    // A converter whose CMYK context has fewer channels gives zeros for the missing inks.
    for (std::size_t i = 0; i < 4 && i < values->size(); ++i) out[i] = (*values)[i];
    return out;
}

const Swatch* find_swatch_named(const SwatchBook& book, std::string_view name) {
    if (name.size() != 5) return nullptr;
    for (const Swatch& swatch : book.swatches)
        if (swatch.name == name) return &swatch;
    for (const SwatchGroup& group : book.groups)
        for (const Swatch& swatch : group.swatches)
            if (swatch.name == name) return &swatch;
    return nullptr;
}

bool swatch_in_use(const std::unordered_set<std::uint64_t>& in_use, std::uint64_t id, bool keep) {
    if (keep) return true;
    return !in_use.empty() && in_use.contains(id);
}

void retain_swatches(std::vector<Swatch>& swatches, const std::unordered_set<std::uint64_t>& in_use) {
    std::erase_if(swatches, [&](const Swatch& s) { return !swatch_in_use(in_use, s.id, s.locked); });
}

}  // namespace color_management
