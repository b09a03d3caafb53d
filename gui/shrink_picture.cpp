#include "gui/shrink_picture.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <span>
#include <utility>

namespace gui {

namespace {

using Taps = ShrinkTaps::Taps;

// The source pixels [first, last) one tile pixel along an axis covers, and where its footprint starts
// and how wide it is, in source pixels.
struct Footprint {
    int first = 0;
    int last = 0;
    double start = 0;
    double span = 0;
};

Footprint footprint(int source, double drawn, double offset, int x) {
    const double scale = drawn / source;  // tile pixels per source pixel
    // A tile pixel averages the source under its own footprint; shrunk by less than a quarter, one
    // source pixel wide, which blends the two nearest as cairo's good filter does.
    double span = 1.0 / scale;
    if (span < 4.0 / 3.0) span = 1.0;
    const double centre = (x + 0.5 - offset) / scale;
    const double a = centre - span / 2;
    const double b = centre + span / 2;
    return {std::max(0, static_cast<int>(std::floor(a))), std::min(source, static_cast<int>(std::ceil(b))), a,
            span};
}

// The taps of tile pixels [from, to) along an axis, the first at index 0: a band of rows needs only its own.
ShrinkTaps taps_along(int source, double drawn, double offset, int from, int to) {
    ShrinkTaps out;
    out.taps.resize(static_cast<std::size_t>(std::max(to - from, 0)));
    for (int x = from; x < to; ++x) {
        const Footprint f = footprint(source, drawn, offset, x);
        Taps& taps = out.taps[static_cast<std::size_t>(x - from)];
        taps.first = f.first;
        taps.from = static_cast<std::uint32_t>(out.weights.size());
        taps.count = static_cast<std::uint32_t>(std::max(f.last - f.first, 0));
        // Where each source edge falls within the footprint, as a fraction of it; each edge is found once,
        // as the end of one source pixel and the start of the next.
        auto at = [&](double s) {
            return std::llround(std::clamp((s - f.start) / f.span, 0.0, 1.0) * 65536.0);
        };
        long long start = at(static_cast<double>(f.first));
        for (int j = f.first; j < f.last; ++j) {
            const long long end = at(j + 1.0);
            out.weights.push_back(static_cast<std::uint32_t>(end - start));
            start = end;
        }
    }
    return out;
}

// Both passes are plain loops the compiler widens; built again for AVX2, where machines have it, as
// 32-bit products cost a shuffle each on the base instruction set.

// Down first, over whole rows at a time: the four channels of each pixel kept to 8 more bits.
[[gnu::target_clones("avx2", "default")]] void shrink_down(const Image& image, std::span<const Taps> rows,
                                                           const std::vector<std::uint32_t>& weights,
                                                           std::vector<std::uint16_t>& tall,
                                                           std::vector<std::uint32_t>& sum) {
    const std::size_t across = static_cast<std::size_t>(image.width) * 4;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.pixels.data());
    sum.resize(across);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const Taps& taps = rows[y];
        std::uint16_t* to = tall.data() + y * across;
        if (taps.count == 0) {
            std::fill(to, to + across, std::uint16_t{0});
            continue;
        }
        std::fill(sum.begin(), sum.end(), 128u);
        for (std::size_t t = 0; t < taps.count; ++t) {
            const std::uint8_t* from = bytes + (static_cast<std::size_t>(taps.first) + t) * across;
            const std::uint32_t w = weights[taps.from + t];
            for (std::size_t i = 0; i < across; ++i) sum[i] += from[i] * w;
        }
        for (std::size_t i = 0; i < across; ++i) to[i] = static_cast<std::uint16_t>(sum[i] >> 8);
    }
}

// Then across: at most 65280 × 65536 plus the rounding, which fits 32 bits.
[[gnu::target_clones("avx2", "default")]] void shrink_across(const std::vector<std::uint16_t>& tall,
                                                             int source_width, const ShrinkTaps& columns,
                                                             int height, std::uint32_t* out) {
    const std::size_t across = static_cast<std::size_t>(source_width) * 4;
    const std::size_t width = columns.taps.size();
    using Lanes16 = std::uint16_t __attribute__((vector_size(8)));
    using Lanes32 = std::uint32_t __attribute__((vector_size(16)));
    for (int y = 0; y < height; ++y) {
        const std::uint16_t* row = tall.data() + static_cast<std::size_t>(y) * across;
        std::uint32_t* to = out + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) {
            const Taps& taps = columns.taps[x];
            const std::uint32_t* weights = columns.weights.data() + taps.from;
            Lanes32 c = {1u << 23, 1u << 23, 1u << 23, 1u << 23};
            const std::uint16_t* from = row + static_cast<std::size_t>(taps.first) * 4;
            for (std::size_t t = 0; t < taps.count; ++t) {
                Lanes16 pixel;
                std::memcpy(&pixel, from + t * 4, sizeof pixel);
                c += __builtin_convertvector(pixel, Lanes32) * weights[t];
            }
            c >>= 24;
            to[x] = c[0] | (c[1] << 8) | (c[2] << 16) | (c[3] << 24);
        }
    }
}

// The tile rows of a tile `height` high that source rows [top, bottom) reach, as [first, second), empty when
// none. Only the footprints are needed, not their weights.
std::pair<int, int> rows_reached(int source, double drawn, double offset, int height, int top, int bottom) {
    int first = height, last = 0;
    for (int y = 0; y < height; ++y) {
        const Footprint f = footprint(source, drawn, offset, y);
        if (f.last <= f.first || f.last <= top || f.first >= bottom) continue;
        first = std::min(first, y);
        last = y + 1;
    }
    return first < last ? std::pair{first, last} : std::pair{0, 0};
}

}  // namespace

void shrink_picture(const Image& image, Size size, Point offset, int width, int height,
                    std::vector<std::uint32_t>& out, ShrinkScratch& scratch) {
    out.assign(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)),
               0);
    const auto [first, last] = shrunk_rows_reached(image, size, offset, height, 0, image.height);
    shrink_picture_band(image, size, offset, width, height, first, last, out, scratch);
}

std::pair<int, int> shrunk_rows_reached(const Image& image, Size size, Point offset, int height, int top,
                                        int bottom) {
    if (image.width <= 0 || image.height <= 0 || height <= 0) return {0, 0};
    return rows_reached(image.height, size.height, offset.y, height, top, bottom);
}

ShrinkPlan shrink_plan(const Image& image, Size size, Point offset, int width, int height, int first,
                       int last) {
    ShrinkPlan plan;
    plan.width = width;
    plan.height = height;
    if (image.width <= 0 || image.height <= 0 || width <= 0 || height <= 0) return plan;
    plan.first = std::clamp(first, 0, height);
    plan.last = std::clamp(last, plan.first, height);
    plan.rows = taps_along(image.height, size.height, offset.y, plan.first, plan.last);
    plan.columns = taps_along(image.width, size.width, offset.x, 0, width);
    return plan;
}

void shrink_picture_band(const Image& image, Size size, Point offset, int width, int height, int first,
                         int last, std::vector<std::uint32_t>& out, ShrinkScratch& scratch) {
    if (first >= last) return;
    shrink_picture_band(image, shrink_plan(image, size, offset, width, height, first, last), first, last, out,
                        scratch);
}

void shrink_picture_band(const Image& image, const ShrinkPlan& plan, int first, int last,
                         std::vector<std::uint32_t>& out, ShrinkScratch& scratch) {
    first = std::max(first, plan.first);
    last = std::min(last, plan.last);
    if (image.width <= 0 || image.height <= 0 || first >= last ||
        out.size() != static_cast<std::size_t>(plan.width) * static_cast<std::size_t>(plan.height))
        return;
    // A few rows at a time: their working rows stay in the core's cache, and filters running side by side
    // do not each map a tile's worth of scratch.
    constexpr int band = 16;
    scratch.rows.resize(static_cast<std::size_t>(image.width) * 4 * band);
    for (int y = first; y < last; y += band) {
        const int rows_here = std::min(band, last - y);
        shrink_down(
            image,
            std::span<const Taps>(plan.rows.taps)
                .subspan(static_cast<std::size_t>(y - plan.first), static_cast<std::size_t>(rows_here)),
            plan.rows.weights, scratch.rows, scratch.sums);
        shrink_across(scratch.rows, image.width, plan.columns, rows_here,
                      out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(plan.width));
    }
}

}  // namespace gui
