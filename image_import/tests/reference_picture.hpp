#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "image_import/picture.hpp"

namespace image_import::testing {

// A small picture of known samples, written as PAM for the tools to convert.
struct ReferencePicture {
    std::uint32_t width = 5;
    std::uint32_t height = 3;
    unsigned channels = 3;  // 1 grey, 2 grey+alpha, 3 RGB, 4 RGBA
    unsigned bits = 8;

    unsigned maximum() const { return bits == 16 ? 65535 : 255; }

    // Distinct, smooth-ish values; alpha stays clear of 0 so no encoder drops the colour under it.
    unsigned sample(std::uint32_t x, std::uint32_t y, unsigned c) const {
        const bool alpha = (channels == 2 && c == 1) || (channels == 4 && c == 3);
        const double t = alpha ? 0.35 + 0.12 * x + 0.05 * y : 0.05 + 0.17 * x + 0.21 * y + 0.09 * c;
        return static_cast<unsigned>(std::lround(std::fmod(t, 1.0) * maximum()));
    }

    // The sample normalised to 0..1, as RGBA (grey repeated, alpha 1 when absent).
    std::array<double, 4> rgba(std::uint32_t x, std::uint32_t y) const {
        std::array<double, 4> out{0, 0, 0, 1};
        const double m = maximum();
        if (channels <= 2) {
            out[0] = out[1] = out[2] = sample(x, y, 0) / m;
            if (channels == 2) out[3] = sample(x, y, 1) / m;
        } else {
            for (unsigned c = 0; c < 3; ++c) out[c] = sample(x, y, c) / m;
            if (channels == 4) out[3] = sample(x, y, 3) / m;
        }
        return out;
    }

    std::string pam() const {
        static const char* types[] = {"GRAYSCALE", "GRAYSCALE_ALPHA", "RGB", "RGB_ALPHA"};
        std::string out = "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) +
                          "\nDEPTH " + std::to_string(channels) + "\nMAXVAL " + std::to_string(maximum()) +
                          "\nTUPLTYPE " + types[channels - 1] + "\nENDHDR\n";
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                for (unsigned c = 0; c < channels; ++c) {
                    const unsigned v = sample(x, y, c);
                    if (bits == 16) out += static_cast<char>(v >> 8);
                    out += static_cast<char>(v & 0xff);
                }
        return out;
    }
};

// A decoded pixel as normalised RGBA, whatever the sample kind and model.
inline std::array<double, 4> rgba_at(const PicturePixels& p, std::uint32_t x, std::uint32_t y) {
    const unsigned n = p.channels();
    const std::size_t at = (std::size_t{y} * p.width + x) * n;
    auto value = [&](unsigned c) {
        return std::visit(
            [&](const auto& buffer) -> double {
                using T = typename std::decay_t<decltype(buffer)>::value_type;
                if constexpr (std::is_same_v<T, std::uint8_t>)
                    return buffer[at + c] / 255.0;
                else if constexpr (std::is_same_v<T, std::uint16_t>)
                    return buffer[at + c] / 65535.0;
                else if constexpr (std::is_same_v<T, float>)
                    return buffer[at + c];
                else
                    return 0.0;
            },
            p.samples);
    };
    std::array<double, 4> out{0, 0, 0, 1};
    const unsigned colour = colour_channels(p.colour_model);
    for (unsigned c = 0; c < 3; ++c) out[c] = value(colour == 1 ? 0 : c);
    if (p.extra_channels > 0) out[3] = value(colour);
    return out;
}

}  // namespace image_import::testing
