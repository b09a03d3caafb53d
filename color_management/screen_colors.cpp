#include "color_management/screen_colors.hpp"

#include <mutex>
#include <string>
#include <unordered_map>

namespace color_management {

namespace {
constexpr std::size_t kMostRemembered = 4096;
}

const ColorConverter& screen_converter() {
    static const ColorConverter converter = default_color_converter();
    return converter;
}

Rgb8 display_rgb(const layout::model::Color& color) {
    static std::mutex lock;
    static std::unordered_map<std::string, Rgb8> remembered;
    std::string key = layout::model::color_key(color);
    {
        const std::lock_guard guard(lock);
        if (auto found = remembered.find(key); found != remembered.end()) return found->second;
    }
    const ColorConverter& converter = screen_converter();
    const Rgb8 rgb = convert_color_rgb8(converter, color, *converter.rgb).value_or(Rgb8{});
    const std::lock_guard guard(lock);
    if (remembered.size() >= kMostRemembered) remembered.clear();
    remembered.emplace(std::move(key), rgb);
    return rgb;
}

}  // namespace color_management
