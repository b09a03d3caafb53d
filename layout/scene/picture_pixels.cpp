#include "layout/scene/picture_pixels.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "image_import/decode_image.hpp"
#include "image_import/png_encode.hpp"
#include "image_import/sniff.hpp"

namespace layout::scene {

namespace {

constexpr std::uint32_t kMostSide = 40000;
constexpr std::uint64_t kMostPixels = 120000000;
constexpr std::uint64_t kMostBytes = std::uint64_t{1} << 30;

float sample_at(const image_import::SampleBuffer& samples, std::size_t i) {
    return std::visit(
        [i](const auto& v) -> float {
            using T = typename std::decay_t<decltype(v)>::value_type;
            if constexpr (std::is_same_v<T, std::uint8_t>) {
                return static_cast<float>(v[i]) / 255.0f;
            } else if constexpr (std::is_same_v<T, std::uint16_t>) {
                return static_cast<float>(v[i]) / 65535.0f;
            } else if constexpr (std::is_same_v<T, image_import::F16>) {
                const float f = image_import::half_to_float(v[i].bits);
                return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
            } else {
                return std::isnan(v[i]) ? 0.0f : std::clamp(v[i], 0.0f, 1.0f);
            }
        },
        samples);
}

std::uint8_t byte_of(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

RgbaPixels to_rgba(const image_import::PicturePixels& picture) {
    using image_import::ColourModel;
    RgbaPixels out;
    out.width = picture.width;
    out.height = picture.height;
    const std::size_t count = std::size_t{picture.width} * picture.height;
    out.pixels.resize(count * 4);
    const unsigned channels = picture.channels();
    const unsigned colour = image_import::colour_channels(picture.colour_model);
    for (std::size_t p = 0; p < count; ++p) {
        const std::size_t base = p * channels;
        float r = 0, g = 0, b = 0;
        switch (picture.colour_model) {
            case ColourModel::Gray:
                r = g = b = sample_at(picture.samples, base);
                break;
            case ColourModel::Rgb:
                r = sample_at(picture.samples, base);
                g = sample_at(picture.samples, base + 1);
                b = sample_at(picture.samples, base + 2);
                break;
            case ColourModel::Cmyk: {
                const float k = sample_at(picture.samples, base + 3);
                r = (1 - sample_at(picture.samples, base)) * (1 - k);
                g = (1 - sample_at(picture.samples, base + 1)) * (1 - k);
                b = (1 - sample_at(picture.samples, base + 2)) * (1 - k);
                break;
            }
            case ColourModel::Lab:
                // Lightness alone: a screen preview, not a colour-managed conversion.
                r = g = b = sample_at(picture.samples, base);
                break;
        }
        const float a = picture.extra_channels > 0 ? sample_at(picture.samples, base + colour) : 1.0f;
        out.pixels[p * 4] = byte_of(r);
        out.pixels[p * 4 + 1] = byte_of(g);
        out.pixels[p * 4 + 2] = byte_of(b);
        out.pixels[p * 4 + 3] = byte_of(a);
    }
    return out;
}

// Weights of the source samples under each result sample along one axis (area coverage).
struct Span {
    std::size_t first = 0;
    std::vector<float> weights;
};

std::vector<Span> coverage(std::uint32_t from, std::uint32_t to) {
    std::vector<Span> spans(to);
    const double ratio = static_cast<double>(from) / to;
    for (std::uint32_t i = 0; i < to; ++i) {
        const double lo = i * ratio, hi = (i + 1) * ratio;
        const auto first = static_cast<std::size_t>(std::floor(lo));
        const auto last = std::min<std::size_t>(static_cast<std::size_t>(std::ceil(hi)), from);
        spans[i].first = first;
        for (std::size_t s = first; s < last; ++s) {
            const double w = std::min<double>(hi, s + 1.0) - std::max<double>(lo, s);
            spans[i].weights.push_back(static_cast<float>(w / ratio));
        }
    }
    return spans;
}

}  // namespace

RgbaPixels reduce_pixels(const RgbaPixels& source, std::uint32_t width, std::uint32_t height) {
    const std::vector<Span> xs = coverage(source.width, width);
    const std::vector<Span> ys = coverage(source.height, height);
    // Averaged premultiplied, so transparent pixels lend no colour.
    std::vector<float> rows(std::size_t{width} * source.height * 4, 0.0f);
    for (std::uint32_t y = 0; y < source.height; ++y) {
        const std::uint8_t* in = &source.pixels[std::size_t{y} * source.width * 4];
        float* out = &rows[std::size_t{y} * width * 4];
        for (std::uint32_t x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < xs[x].weights.size(); ++k) {
                const std::uint8_t* px = in + (xs[x].first + k) * 4;
                const float w = xs[x].weights[k];
                const float a = px[3] / 255.0f;
                acc[0] += w * px[0] * a;
                acc[1] += w * px[1] * a;
                acc[2] += w * px[2] * a;
                acc[3] += w * px[3];
            }
            std::copy(acc, acc + 4, out + std::size_t{x} * 4);
        }
    }
    RgbaPixels result;
    result.width = width;
    result.height = height;
    result.pixels.resize(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < ys[y].weights.size(); ++k) {
                const float* px = &rows[((ys[y].first + k) * width + x) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += ys[y].weights[k] * px[c];
            }
            std::uint8_t* out = &result.pixels[(std::size_t{y} * width + x) * 4];
            const float a = acc[3] / 255.0f;
            for (int c = 0; c < 3; ++c)
                out[c] = a > 0.0f
                             ? static_cast<std::uint8_t>(std::lround(std::clamp(acc[c] / a, 0.0f, 255.0f)))
                             : 0;
            out[3] = static_cast<std::uint8_t>(std::lround(std::clamp(acc[3], 0.0f, 255.0f)));
        }
    }
    return result;
}

std::optional<RgbaPixels> decode_picture_pixels(std::span<const std::uint8_t> bytes, std::uint32_t max_side) {
    image_import::DecodeLimits limits;
    limits.max_width = kMostSide;
    limits.max_height = kMostSide;
    limits.max_pixels = kMostPixels;
    limits.max_decoded_bytes = kMostBytes;
    return decode_picture_pixels(bytes, max_side, limits);
}

std::optional<RgbaPixels> decode_picture_pixels(std::span<const std::uint8_t> bytes, std::uint32_t max_side,
                                                const image_import::DecodeLimits& limits) {
    auto info = image_import::read_picture_info(bytes, limits);
    if (!info || info->width == 0 || info->height == 0) return std::nullopt;
    if (std::uint64_t{info->width} * info->height > limits.max_pixels) return std::nullopt;
    auto decoded = image_import::decode_image(bytes, info->format, limits);
    if (!decoded) return std::nullopt;
    const auto& picture = decoded->pixels;
    if (picture.width == 0 || picture.height == 0) return std::nullopt;
    if (image_import::sample_count(picture.samples) <
        std::size_t{picture.width} * picture.height * picture.channels())
        return std::nullopt;
    RgbaPixels rgba = to_rgba(picture);
    const std::uint32_t larger = std::max(rgba.width, rgba.height);
    if (larger > max_side && max_side > 0) {
        const double k = static_cast<double>(max_side) / larger;
        const auto side = [k](std::uint32_t v) {
            return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(v * k)));
        };
        rgba = reduce_pixels(rgba, side(rgba.width), side(rgba.height));
    }
    return rgba;
}

}  // namespace layout::scene
