#include "text_engine/tab_stops.hpp"

#include <algorithm>
#include <cmath>
#include <compare>

namespace text_engine {

TabContext sorted_tab_stops(const std::vector<layout::model::TabStop>& stops, float default_tab) {
    TabContext out;
    out.stops = stops;
    std::stable_sort(out.stops.begin(), out.stops.end(), [](const auto& a, const auto& b) {
        return std::strong_order(a.position, b.position) < 0;
    });
    out.interval = std::fmax(default_tab, 1.0f);
    return out;
}

ChosenTab next_tab_stop(const TabContext& tabs, float x) {
    for (const auto& stop : tabs.stops) {
        if (stop.position > x + 0.01f) return {stop.align, stop.position, stop.leader};
    }
    float last = tabs.stops.empty() ? 0.0f : tabs.stops.back().position;
    float from = std::isnan(x) ? last : std::max(x, last);
    float position = (std::floor(from / tabs.interval) + 1.0f) * tabs.interval;
    return {layout::model::TabAlign{}, position, std::nullopt};
}

std::optional<float> decimal_offset(std::string_view text, const std::vector<float>& positions,
                                    std::uint64_t start, std::uint64_t end, char32_t c) {
    char bytes[4];
    std::size_t n = 0;
    if (c < 0x80) {
        bytes[n++] = static_cast<char>(c);
    } else if (c < 0x800) {
        bytes[n++] = static_cast<char>(0xC0 | (c >> 6));
        bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes[n++] = static_cast<char>(0xE0 | (c >> 12));
        bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes[n++] = static_cast<char>(0xF0 | (c >> 18));
        bytes[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    end = std::min<std::uint64_t>(end, text.size());
    if (start >= end || positions.empty()) return std::nullopt;
    std::string_view range = text.substr(start, end - start);
    std::size_t at = range.find(std::string_view(bytes, n));
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t cap = positions.size() - 1;
    std::size_t from = std::min<std::size_t>(start, cap);
    std::size_t to = std::min<std::size_t>(start + at, cap);
    return positions[to] - positions[from];
}

}  // namespace text_engine
