#include "gui/color.hpp"

#include <cmath>

namespace gui {

Rgba rgb(std::uint32_t hex) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, 1.0f};
}

Rgba rgba(std::uint32_t hex) {
    return {((hex >> 24) & 0xff) / 255.0f, ((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f,
            (hex & 0xff) / 255.0f};
}

Rgba hsla(float h, float s, float l, float a) {
    h = h - std::floor(h);
    const float c = (1 - std::fabs(2 * l - 1)) * s;
    const float hp = h * 6;
    const float x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hp) % 6) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    const float m = l - c / 2;
    return {r + m, g + m, b + m, a};
}

}  // namespace gui
