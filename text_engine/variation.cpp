#include "text_engine/variation.hpp"

#include <algorithm>
#include <cmath>

namespace text_engine {
namespace {

constexpr std::int64_t kOne = 65536;  // 1.0 in 16.16

std::int64_t to_fixed(double v) {
    return static_cast<std::int64_t>(std::llround(v * 65536.0));
}

std::int64_t divide_rounded(std::int64_t num, std::int64_t den) {
    // Nearest 1/65536 of num/den, halves away from zero.
    double q = static_cast<double>(num) * 65536.0 / static_cast<double>(den);
    return static_cast<std::int64_t>(std::llround(q));
}

// avar segment map for one axis; returns the table position after the map.
std::int64_t map_segment(Bytes avar, std::size_t at, std::uint16_t count, std::int64_t v) {
    auto from = [&](std::uint16_t i) {
        return static_cast<std::int64_t>(read_i16(avar, at + 2 + i * 4u).value_or(0)) * 4;
    };
    auto to = [&](std::uint16_t i) {
        return static_cast<std::int64_t>(read_i16(avar, at + 4 + i * 4u).value_or(0)) * 4;
    };
    if (count == 0) return v;
    if (count == 1 || v <= from(0)) return v - from(0) + to(0);
    for (std::uint16_t i = 1; i < count; ++i) {
        std::int64_t f = from(i);
        if (v == f) return to(i);
        if (v < f) {
            std::int64_t f0 = from(i - 1);
            std::int64_t t0 = to(i - 1);
            if (f == f0) return to(i);
            return t0 + static_cast<std::int64_t>(
                            std::llround(static_cast<double>(to(i) - t0) * static_cast<double>(v - f0) /
                                         static_cast<double>(f - f0)));
        }
    }
    return v - from(count - 1) + to(count - 1);
}

std::pair<std::uint32_t, std::uint32_t> delta_set_index(Bytes map, std::uint32_t index) {
    auto format = read_u8(map, 0);
    auto entry_format = read_u8(map, 1);
    if (!format || !entry_format) return {0, index};
    std::uint32_t count = 0;
    std::size_t data_at = 0;
    if (*format == 0) {
        count = read_u16(map, 2).value_or(0);
        data_at = 4;
    } else {
        count = read_u32(map, 2).value_or(0);
        data_at = 6;
    }
    if (count == 0) return {0, index};
    index = std::min(index, count - 1);
    unsigned entry_size = ((*entry_format & 0x30u) >> 4) + 1;
    unsigned inner_bits = (*entry_format & 0x0Fu) + 1;
    std::uint32_t value = 0;
    for (unsigned k = 0; k < entry_size; ++k) {
        auto b = read_u8(map, data_at + static_cast<std::size_t>(index) * entry_size + k);
        if (!b) return {0xFFFF, 0xFFFF};
        value = (value << 8) | *b;
    }
    return {value >> inner_bits, value & ((1u << inner_bits) - 1)};
}

}  // namespace

double item_variation_delta(Bytes store, std::uint32_t outer, std::uint32_t inner,
                            std::span<const int> coords) {
    auto region_list_offset = read_u32(store, 2);
    auto data_count = read_u16(store, 6);
    if (!region_list_offset || !data_count || outer >= *data_count) return 0.0;
    auto data_offset = read_u32(store, 8 + static_cast<std::size_t>(outer) * 4);
    if (!data_offset || *data_offset == 0) return 0.0;
    Bytes regions = tail_bytes(store, *region_list_offset);
    Bytes data = tail_bytes(store, *data_offset);
    auto axis_count = read_u16(regions, 0);
    auto region_count = read_u16(regions, 2);
    auto item_count = read_u16(data, 0);
    auto word_field = read_u16(data, 2);
    auto region_index_count = read_u16(data, 4);
    if (!axis_count || !region_count || !item_count || !word_field || !region_index_count) return 0.0;
    if (inner >= *item_count) return 0.0;
    bool long_words = (*word_field & 0x8000) != 0;
    unsigned word_count = *word_field & 0x7FFF;
    if (word_count > *region_index_count) return 0.0;
    unsigned big = long_words ? 4 : 2;
    unsigned small = long_words ? 2 : 1;
    std::size_t row_size = word_count * big + (*region_index_count - word_count) * small;
    std::size_t row_at = 6 + static_cast<std::size_t>(*region_index_count) * 2 + row_size * inner;
    double total = 0.0;
    std::size_t at = row_at;
    for (unsigned r = 0; r < *region_index_count; ++r) {
        double delta = 0.0;
        if (r < word_count) {
            delta = long_words ? static_cast<double>(read_i32(data, at).value_or(0))
                               : static_cast<double>(read_i16(data, at).value_or(0));
            at += big;
        } else {
            if (long_words) {
                delta = static_cast<double>(read_i16(data, at).value_or(0));
            } else {
                auto b = read_u8(data, at);
                delta = b ? static_cast<double>(static_cast<std::int8_t>(*b)) : 0.0;
            }
            at += small;
        }
        auto region_index = read_u16(data, 6 + static_cast<std::size_t>(r) * 2);
        if (!region_index || *region_index >= *region_count || delta == 0.0) continue;
        double scalar = 1.0;
        for (std::uint16_t axis = 0; axis < *axis_count && scalar != 0.0; ++axis) {
            std::size_t rat = 4 + (static_cast<std::size_t>(*region_index) * *axis_count + axis) * 6;
            double start = read_i16(regions, rat).value_or(0);
            double peak = read_i16(regions, rat + 2).value_or(0);
            double end = read_i16(regions, rat + 4).value_or(0);
            if (peak == 0.0 || start > peak || peak > end || (start < 0.0 && end > 0.0)) continue;
            double c = axis < coords.size() ? static_cast<double>(coords[axis]) : 0.0;
            if (c == peak) continue;
            if (c <= start || c >= end) {
                scalar = 0.0;
            } else if (c < peak) {
                scalar *= (c - start) / (peak - start);
            } else {
                scalar *= (end - c) / (end - peak);
            }
        }
        total += delta * scalar;
    }
    return total;
}

std::vector<int> normalise_variations(std::span<const VariationAxis> axes,
                                      std::span<const AxisSetting> settings, Bytes avar) {
    std::vector<std::int64_t> fixed(axes.size(), 0);
    for (const auto& setting : settings) {
        std::int64_t value = to_fixed(static_cast<double>(setting.value));
        for (std::size_t i = 0; i < axes.size(); ++i) {
            if (axes[i].tag != setting.tag) continue;
            std::int64_t minimum = to_fixed(axes[i].minimum);
            std::int64_t def = to_fixed(axes[i].default_value);
            std::int64_t maximum = std::max(to_fixed(axes[i].maximum), minimum);
            std::int64_t v = std::clamp(value, minimum, maximum);
            std::int64_t n = 0;
            if (v > def) {
                n = maximum > def ? divide_rounded(v - def, maximum - def) : 0;
            } else if (v < def) {
                n = def > minimum ? divide_rounded(v - def, def - minimum) : 0;
            }
            fixed[i] = std::clamp<std::int64_t>(n, -kOne, kOne);
        }
    }
    auto major = read_u16(avar, 0);
    auto map_count = read_u16(avar, 6);
    if (major && map_count) {
        std::size_t at = 8;
        for (std::uint16_t axis = 0; axis < *map_count; ++axis) {
            auto count = read_u16(avar, at);
            if (!count) break;
            if (axis < fixed.size()) fixed[axis] = map_segment(avar, at, *count, fixed[axis]);
            at += 2 + static_cast<std::size_t>(*count) * 4;
        }
        if (*major == 2) {
            auto index_map_offset = read_u32(avar, at);
            auto store_offset = read_u32(avar, at + 4);
            if (store_offset && *store_offset != 0) {
                std::vector<int> mapped(fixed.size());
                for (std::size_t i = 0; i < fixed.size(); ++i) {
                    mapped[i] = static_cast<int>((std::clamp<std::int64_t>(fixed[i], -kOne, kOne) + 2) >> 2);
                }
                Bytes store = tail_bytes(avar, *store_offset);
                Bytes index_map = index_map_offset && *index_map_offset != 0
                                      ? tail_bytes(avar, *index_map_offset)
                                      : Bytes{};
                for (std::size_t i = 0; i < fixed.size(); ++i) {
                    auto [outer, inner] =
                        index_map.empty()
                            ? std::pair<std::uint32_t, std::uint32_t>{0, static_cast<std::uint32_t>(i)}
                            : delta_set_index(index_map, static_cast<std::uint32_t>(i));
                    double delta = item_variation_delta(store, outer, inner, mapped);
                    fixed[i] += static_cast<std::int64_t>(std::llround(delta * 4.0));
                }
            }
        }
    }
    std::vector<int> coords(fixed.size());
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        coords[i] = static_cast<int>((std::clamp<std::int64_t>(fixed[i], -kOne, kOne) + 2) >> 2);
    }
    return coords;
}

}  // namespace text_engine
