#include "platform/display_scale.hpp"

#include <charconv>
#include <cmath>

namespace platform {
namespace {

std::optional<double> parse_number(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Quarter steps: fractional DPI figures name the nearest common scale.
float clamp_scale(double value) {
    return static_cast<float>(std::round(value * 4) / 4);
}

}  // namespace

float scale_factor(const ScaleSources& sources) {
    if (sources.gdk_scale) {
        if (auto value = parse_number(*sources.gdk_scale);
            value && *value >= 1 && *value <= 8 && *value == std::floor(*value)) {
            return static_cast<float>(*value);
        }
    }
    if (sources.xft_dpi) {
        if (auto value = parse_number(*sources.xft_dpi); value && *value >= 48 && *value <= 768) {
            return clamp_scale(*value / 96);
        }
    }
    if (sources.display_dpi && std::isfinite(*sources.display_dpi) && *sources.display_dpi >= 48 &&
        *sources.display_dpi <= 768) {
        return clamp_scale(*sources.display_dpi / 96);
    }
    return 1;
}

std::optional<std::string_view> xft_dpi_resource(std::string_view resources) {
    constexpr std::string_view name = "Xft.dpi:";
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        if (line.starts_with(name)) return line.substr(name.size());
        if (end == std::string_view::npos) break;
        resources.remove_prefix(end + 1);
    }
    return std::nullopt;
}

}  // namespace platform
