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

// The taps of the `count` tile pixels along an axis.
ShrinkTaps taps_along(int source, double drawn, double offset, int count) {
    ShrinkTaps out;
    out.taps.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (int x = 0; x < count; ++x) {
        const Footprint f = footprint(source, drawn, offset, x);
        Taps& taps = out.taps[static_cast<std::size_t>(x)];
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

// Column taps laid out for two tile pixels at a time.
ShrinkColumns paired_columns(const ShrinkTaps& taps, int source) {
    ShrinkColumns out;
    const std::size_t width = taps.taps.size();
    for (const Taps& t : taps.taps) out.count = std::max<std::size_t>(out.count, t.count);
    out.starts.resize(width);
    out.weights.assign((width + 1) / 2 * out.count * 8, 0);
    for (std::size_t x = 0; x < width; ++x) {
        const Taps& t = taps.taps[x];
        // Moved left where the padding would run past the picture's last column.
        const int start =
            t.count == 0 ? 0 : std::max(0, std::min(t.first, source - static_cast<int>(out.count)));
        out.starts[x] = start;
        std::uint32_t* pair = out.weights.data() + x / 2 * out.count * 8 + (x % 2) * 4;
        for (std::size_t k = 0; k < t.count; ++k) {
            const std::size_t tap = static_cast<std::size_t>(t.first - start) + k;
            std::fill_n(pair + tap * 8, 4, taps.weights[t.from + k]);
        }
    }
    return out;
}

// Both passes are plain loops the compiler widens; built again for AVX2, where machines have it, as
// 32-bit products cost a shuffle each on the base instruction set.

// Down first, over whole rows at a time: the four channels of each pixel kept to 8 more bits.
[[gnu::target_clones("avx2", "default")]] void shrink_down(const Image& image, std::span<const Taps> rows,
                                                           const std::vector<std::uint32_t>& weights,
                                                           std::vector<std::uint16_t>& tall, int left,
                                                           int right) {
    // Only source columns [left, right), in a row laid out as the whole one.
    const std::size_t across = static_cast<std::size_t>(image.width) * 4;
    const std::size_t start = static_cast<std::size_t>(left) * 4;
    const std::size_t count = static_cast<std::size_t>(right - left) * 4;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.pixels.data()) + start;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const Taps& taps = rows[y];
        std::uint16_t* to = tall.data() + y * across + start;
        if (taps.count == 0) {
            std::fill(to, to + count, std::uint16_t{0});
            continue;
        }
        const std::uint8_t* top = bytes + static_cast<std::size_t>(taps.first) * across;
        const std::uint32_t* w = weights.data() + taps.from;
        // Blocks of channels summed over every tap in registers, rather than through a row of sums in memory
        // once a tap.
        constexpr std::size_t block = 32;
        std::size_t i = 0;
        for (; i + block <= count; i += block) {
            std::uint32_t acc[block];
            for (std::size_t k = 0; k < block; ++k) acc[k] = 128u;
            for (std::size_t t = 0; t < taps.count; ++t) {
                const std::uint8_t* from = top + t * across + i;
                const std::uint32_t wt = w[t];
                for (std::size_t k = 0; k < block; ++k) acc[k] += from[k] * wt;
            }
            for (std::size_t k = 0; k < block; ++k) to[i + k] = static_cast<std::uint16_t>(acc[k] >> 8);
        }
        for (; i < count; ++i) {
            std::uint32_t acc = 128u;
            for (std::size_t t = 0; t < taps.count; ++t) acc += top[t * across + i] * w[t];
            to[i] = static_cast<std::uint16_t>(acc >> 8);
        }
    }
}

// Then across: at most 65280 × 65536 plus the rounding, which fits 32 bits. Two tile pixels at a time, each
// over the same number of taps (padded with weights of nothing), so that one wide product serves both.
// Tile columns [left, right) of each row, `left` a pair's first, into `out` at the rows' starts.
template <std::size_t Count>
[[gnu::always_inline]] inline void shrink_across_rows(const std::uint16_t* tall, std::size_t across,
                                                      const ShrinkColumns& columns, std::size_t left,
                                                      std::size_t right, int height, std::uint32_t* out,
                                                      std::size_t stride) {
    using Half = std::uint16_t __attribute__((vector_size(8)));
    using Lanes16 = std::uint16_t __attribute__((vector_size(16)));
    using Lanes32 = std::uint32_t __attribute__((vector_size(32)));
    const std::size_t count = Count == 0 ? columns.count : Count;
    const std::size_t width = columns.starts.size();
    for (int y = 0; y < height; ++y) {
        const std::uint16_t* row = tall + static_cast<std::size_t>(y) * across;
        std::uint32_t* to = out + static_cast<std::size_t>(y) * stride;
        const std::uint32_t* weights = columns.weights.data() + left / 2 * count * 8;
        for (std::size_t x = left; x < right; x += 2, weights += count * 8) {
            const std::uint16_t* a = row + static_cast<std::size_t>(columns.starts[x]) * 4;
            const std::uint16_t* b =
                row + static_cast<std::size_t>(columns.starts[std::min(x + 1, width - 1)]) * 4;
            Lanes32 c;
            for (int k = 0; k < 8; ++k) c[k] = 1u << 23;
            for (std::size_t t = 0; t < count; ++t) {
                Half first, second;
                std::memcpy(&first, a + t * 4, 8);
                std::memcpy(&second, b + t * 4, 8);
                const Lanes16 pixels = __builtin_shufflevector(first, second, 0, 1, 2, 3, 4, 5, 6, 7);
                Lanes32 w;
                std::memcpy(&w, weights + t * 8, sizeof w);
                c += __builtin_convertvector(pixels, Lanes32) * w;
            }
            c >>= 24;
            to[x] = c[0] | (c[1] << 8) | (c[2] << 16) | (c[3] << 24);
            if (x + 1 < width) to[x + 1] = c[4] | (c[5] << 8) | (c[6] << 16) | (c[7] << 24);
        }
    }
}

[[gnu::target_clones("avx2", "default")]] void shrink_across(const std::vector<std::uint16_t>& tall,
                                                             int source_width, const ShrinkColumns& columns,
                                                             std::size_t left, std::size_t right, int height,
                                                             std::uint32_t* out, std::size_t stride) {
    const std::size_t across = static_cast<std::size_t>(source_width) * 4;
    switch (columns.count) {
        case 1:
            return shrink_across_rows<1>(tall.data(), across, columns, left, right, height, out, stride);
        case 2:
            return shrink_across_rows<2>(tall.data(), across, columns, left, right, height, out, stride);
        case 3:
            return shrink_across_rows<3>(tall.data(), across, columns, left, right, height, out, stride);
        case 4:
            return shrink_across_rows<4>(tall.data(), across, columns, left, right, height, out, stride);
        case 5:
            return shrink_across_rows<5>(tall.data(), across, columns, left, right, height, out, stride);
        default:
            return shrink_across_rows<0>(tall.data(), across, columns, left, right, height, out, stride);
    }
}

}  // namespace

void shrink_picture(const Image& image, Size size, Point offset, int width, int height,
                    std::vector<std::uint32_t>& out, ShrinkScratch& scratch) {
    out.assign(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)),
               0);
    shrink_picture_band(image, size, offset, width, height, 0, height, out, scratch);
}

ShrinkAxis shrink_axis(int source, float drawn, float offset, int count, bool across) {
    ShrinkAxis axis;
    if (source <= 0 || count <= 0) return axis;
    axis.taps = taps_along(source, drawn, offset, count);
    if (across) axis.pairs = paired_columns(axis.taps, source);
    return axis;
}

std::pair<int, int> shrunk_span_reached(const ShrinkAxis& axis, int from, int to) {
    const std::vector<Taps>& taps = axis.taps.taps;
    int first = static_cast<int>(taps.size()), last = 0;
    for (int x = 0; x < static_cast<int>(taps.size()); ++x) {
        const Taps& t = taps[static_cast<std::size_t>(x)];
        if (t.count == 0 || t.first + static_cast<int>(t.count) <= from || t.first >= to) continue;
        first = std::min(first, x);
        last = x + 1;
    }
    return first < last ? std::pair{first, last} : std::pair{0, 0};
}

ShrinkPlan shrink_plan(std::shared_ptr<const ShrinkAxis> rows, std::shared_ptr<const ShrinkAxis> columns,
                       int first, int last, int left, int right) {
    ShrinkPlan plan;
    if (!rows || !columns) return plan;
    plan.height = static_cast<int>(rows->taps.taps.size());
    plan.width = static_cast<int>(columns->taps.taps.size());
    plan.first = std::clamp(first, 0, plan.height);
    plan.last = std::clamp(last, plan.first, plan.height);
    plan.left = std::clamp(left, 0, plan.width);
    plan.right = std::clamp(right, plan.left, plan.width);
    // The columns are filtered in pairs from the axis's first.
    if (plan.left < plan.right) plan.left &= ~1;
    // The source columns of every pixel written, a pair's second past `right` too.
    int from = std::numeric_limits<int>::max(), to = 0;
    for (int x = plan.left; x < std::min(plan.right + (plan.right - plan.left) % 2, plan.width); ++x) {
        const Taps& t = columns->taps.taps[static_cast<std::size_t>(x)];
        if (t.count == 0) continue;
        from = std::min(from, t.first);
        to = std::max(to, t.first + static_cast<int>(t.count));
    }
    if (from < to) {
        plan.from = from;
        plan.to = to;
    }
    plan.rows = std::move(rows);
    plan.columns = std::move(columns);
    return plan;
}

ShrinkPlan shrink_plan(const Image& image, Size size, Point offset, int width, int height, int first,
                       int last, int left, int right) {
    if (image.width <= 0 || image.height <= 0 || width <= 0 || height <= 0) {
        ShrinkPlan plan;
        plan.width = width;
        plan.height = height;
        return plan;
    }
    return shrink_plan(
        std::make_shared<const ShrinkAxis>(shrink_axis(image.height, size.height, offset.y, height, false)),
        std::make_shared<const ShrinkAxis>(shrink_axis(image.width, size.width, offset.x, width, true)),
        first, last, left, right);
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
    if (image.width <= 0 || image.height <= 0 || first >= last || plan.left >= plan.right || !plan.rows ||
        !plan.columns ||
        out.size() != static_cast<std::size_t>(plan.width) * static_cast<std::size_t>(plan.height))
        return;
    // A few rows at a time: their working rows stay in the core's cache, and filters running side by side
    // do not each map a tile's worth of scratch.
    constexpr int band = 16;
    scratch.rows.resize(static_cast<std::size_t>(image.width) * 4 * band);
    for (int y = first; y < last; y += band) {
        const int rows_here = std::min(band, last - y);
        shrink_down(image,
                    std::span<const Taps>(plan.rows->taps.taps)
                        .subspan(static_cast<std::size_t>(y), static_cast<std::size_t>(rows_here)),
                    plan.rows->taps.weights, scratch.rows, plan.from, plan.to);
        shrink_across(scratch.rows, image.width, plan.columns->pairs, static_cast<std::size_t>(plan.left),
                      static_cast<std::size_t>(plan.right), rows_here,
                      out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(plan.width),
                      static_cast<std::size_t>(plan.width));
    }
}

}  // namespace gui
