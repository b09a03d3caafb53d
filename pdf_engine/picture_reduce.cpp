#include "pdf_engine/picture_reduce.hpp"

#include <algorithm>
#include <cmath>

namespace pdf_engine {

namespace {

struct Tap {
    std::uint32_t source = 0;
    float weight = 0;
};

// For each output position, the source positions it covers and the share of each.
std::vector<std::vector<Tap>> coverage(std::uint32_t from, std::uint32_t to) {
    std::vector<std::vector<Tap>> taps(to);
    const double step = static_cast<double>(from) / to;
    for (std::uint32_t i = 0; i < to; ++i) {
        const double start = i * step;
        const double end = std::min<double>((i + 1) * step, from);
        for (auto s = static_cast<std::uint32_t>(start); s < from && s < end; ++s) {
            const double share = std::min<double>(s + 1, end) - std::max<double>(s, start);
            if (share > 0) taps[i].push_back({s, static_cast<float>(share / step)});
        }
    }
    return taps;
}

}  // namespace

std::pair<std::uint32_t, std::uint32_t> fitted_size(std::uint32_t width, std::uint32_t height,
                                                    std::uint32_t limit) {
    if (std::max(width, height) <= limit) return {width, height};
    const double scale = std::min(static_cast<double>(limit) / width, static_cast<double>(limit) / height);
    auto side = [&](std::uint32_t v) {
        return std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::lround(v * scale)), 1, limit);
    };
    return {side(width), side(height)};
}

std::vector<std::uint8_t> reduce_area_average(const std::vector<std::uint8_t>& samples, std::uint32_t width,
                                              std::uint32_t height, unsigned channels,
                                              std::uint32_t new_width, std::uint32_t new_height) {
    const auto columns = coverage(width, new_width);
    const auto rows = coverage(height, new_height);
    const std::size_t out_row = static_cast<std::size_t>(new_width) * channels;
    std::vector<std::uint8_t> out(out_row * new_height);
    std::vector<float> narrowed(out_row), sum(out_row);
    for (std::uint32_t y = 0; y < new_height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (const Tap& row : rows[y]) {
            const std::uint8_t* source =
                samples.data() + static_cast<std::size_t>(row.source) * width * channels;
            std::fill(narrowed.begin(), narrowed.end(), 0.0f);
            for (std::uint32_t x = 0; x < new_width; ++x) {
                float* target = narrowed.data() + static_cast<std::size_t>(x) * channels;
                for (const Tap& column : columns[x]) {
                    const std::uint8_t* pixel = source + static_cast<std::size_t>(column.source) * channels;
                    for (unsigned c = 0; c < channels; ++c) target[c] += pixel[c] * column.weight;
                }
            }
            for (std::size_t i = 0; i < out_row; ++i) sum[i] += narrowed[i] * row.weight;
        }
        std::uint8_t* target = out.data() + y * out_row;
        for (std::size_t i = 0; i < out_row; ++i)
            target[i] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[i]), 0l, 255l));
    }
    return out;
}

}  // namespace pdf_engine
