#include "color_management/screen_colors.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace color_management {

namespace {

// The model and the exact bits of the tinted components; unused components are 0.
struct ScreenKey {
    std::uint8_t model = 0;
    std::array<std::uint32_t, 4> bits{};
    friend bool operator==(const ScreenKey&, const ScreenKey&) = default;
};

struct ScreenKeyHash {
    std::size_t operator()(const ScreenKey& key) const {
        std::uint64_t hash = 0xcbf29ce484222325ull ^ key.model;
        for (std::uint32_t part : key.bits) hash = (hash ^ part) * 0x100000001b3ull;
        return static_cast<std::size_t>(hash ^ (hash >> 29));
    }
};

struct ScreenColorCache {
    std::mutex lock;
    std::unordered_map<ScreenKey, Rgb8, ScreenKeyHash> colors;
};

ScreenColorCache& screen_cache() {
    // Kept to the end of the process, as are the contexts and converter below: render threads may
    // still draw while it exits.
    static ScreenColorCache& cache = *new ScreenColorCache;
    return cache;
}

std::uint8_t model_code(ChannelKind channels) {
    switch (channels) {
        case ChannelKind::Rgb:
            return 0;
        case ChannelKind::Cmyk:
            return 1;
        case ChannelKind::Lab:
            return 2;
        case ChannelKind::Gray:
            return 3;
    }
    return 0;
}

layout::model::Process tinted_process(const DeviceColor& device) {
    const auto& v = device.values;
    switch (device.channels) {
        case ChannelKind::Rgb:
            return layout::model::Rgb{v[0], v[1], v[2]};
        case ChannelKind::Cmyk:
            return layout::model::Cmyk{v[0], v[1], v[2], v[3]};
        case ChannelKind::Lab:
            return layout::model::Lab{v[0], v[1], v[2]};
        case ChannelKind::Gray:
            return layout::model::Gray{v[0]};
    }
    return layout::model::Gray{};
}

std::uint8_t rgb_channel(float value) {
    return to_channel8(std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f));
}

Rgb8 convert(const DeviceColor& device) {
    if (device.channels == ChannelKind::Rgb) {
        return {rgb_channel(device.values[0]), rgb_channel(device.values[1]), rgb_channel(device.values[2])};
    }
    const ColorConverter& converter = screen_converter();
    static const ContextPtr& srgb = *new ContextPtr(srgb_context());
    return convert_color_rgb8(converter, layout::model::Color{tinted_process(device)}, *srgb)
        .value_or(Rgb8{});
}

}  // namespace

const ColorConverter& screen_converter() {
    static const ColorConverter& converter = *new ColorConverter(default_color_converter());
    return converter;
}

Rgb8 display_rgb(const layout::model::Color& color) {
    const DeviceColor device = device_values(color);
    ScreenKey key{.model = model_code(device.channels)};
    for (std::size_t i = 0; i < 4; ++i) key.bits[i] = std::bit_cast<std::uint32_t>(device.values[i]);
    ScreenColorCache& cache = screen_cache();
    {
        const std::lock_guard guard(cache.lock);
        if (auto found = cache.colors.find(key); found != cache.colors.end()) return found->second;
    }
    const Rgb8 rgb = convert(device);
    const std::lock_guard guard(cache.lock);
    if (cache.colors.size() < kMostScreenColors) cache.colors.insert_or_assign(key, rgb);
    return rgb;
}

std::size_t remembered_screen_colors() {
    ScreenColorCache& cache = screen_cache();
    const std::lock_guard guard(cache.lock);
    return cache.colors.size();
}

}  // namespace color_management
