#include "pdf_engine/picture_prepare.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "image_import/decode_image.hpp"
#include "image_import/exif_orientation.hpp"
#include "image_import/png_encode.hpp"
#include "image_import/sniff.hpp"
#include "pdf_engine/picture_reduce.hpp"

namespace pdf_engine {

namespace {

using image_import::ColourModel;
using image_import::PicturePixels;

// What the pass-through needs to know of a JPEG file, read from its markers alone.
struct JpegFacts {
    bool frame_found = false;
    bool plain_frame =
        false;  // baseline, extended or progressive Huffman coding: what every DCT reader takes
    unsigned precision = 0;
    unsigned components = 0;
    std::optional<int> orientation;
};

JpegFacts read_jpeg_facts(std::span<const std::uint8_t> data) {
    JpegFacts facts;
    std::size_t pos = 2;  // after SOI
    while (pos + 4 <= data.size()) {
        if (data[pos] != 0xFF) break;
        const std::uint8_t marker = data[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            pos += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) break;
        const std::size_t length = static_cast<std::size_t>(data[pos + 2] << 8 | data[pos + 3]);
        if (length < 2 || pos + 2 + length > data.size()) break;
        const auto segment = data.subspan(pos + 4, length - 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && !facts.frame_found && segment.size() >= 6) {
            facts.frame_found = true;
            facts.plain_frame = marker <= 0xC2;
            facts.precision = segment[0];
            facts.components = segment[5];
        } else if (marker == 0xE1 && !facts.orientation && segment.size() >= 6 &&
                   std::memcmp(segment.data(), "Exif\0\0", 6) == 0) {
            facts.orientation = image_import::exif_orientation(segment);
        }
        pos += 2 + length;
    }
    return facts;
}

// A sample of any of the decoder's types on the 0..1 scale of its type's full range.
template <typename T>
float unit_sample(T value) {
    if constexpr (std::is_same_v<T, std::uint8_t>) {
        return value / 255.0f;
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
        return value / 65535.0f;
    } else if constexpr (std::is_same_v<T, image_import::F16>) {
        return image_import::half_to_float(value.bits);
    } else {
        return value;
    }
}

std::uint8_t to_byte(float unit) {
    if (!(unit > 0)) return 0;  // NaN too
    if (unit >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(unit * 255.0f));
}

// CIE L*a*b* (D50) to sRGB, each 0..1.
std::array<float, 3> lab_to_rgb(float l, float a, float b) {
    const float fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    auto inverse = [](float t) {
        return t > 6.0f / 29 ? t * t * t : 3 * (6.0f / 29) * (6.0f / 29) * (t - 4.0f / 29);
    };
    const float x = 0.9642f * inverse(fx), y = inverse(fy), z = 0.8249f * inverse(fz);
    // Bradford-adapted D50 XYZ to linear sRGB.
    const float lr = 3.1339f * x - 1.6169f * y - 0.4906f * z;
    const float lg = -0.9788f * x + 1.9161f * y + 0.0335f * z;
    const float lb = 0.0719f * x - 0.2290f * y + 1.4052f * z;
    auto gamma = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
    };
    return {gamma(lr), gamma(lg), gamma(lb)};
}

// The pixels as interleaved 8-bit gray and alpha (`gray`) or red, green, blue and alpha.
std::vector<std::uint8_t> to_eight_bit(const PicturePixels& pixels, bool gray) {
    const unsigned channels = pixels.channels();
    const unsigned colour = image_import::colour_channels(pixels.colour_model);
    const bool has_alpha = channels > colour;
    const std::size_t count = static_cast<std::size_t>(pixels.width) * pixels.height;
    const unsigned out_channels = gray ? 2 : 4;
    std::vector<std::uint8_t> out(count * out_channels);
    std::visit(
        [&](const auto& samples) {
            if (samples.size() < count * channels) return;
            for (std::size_t i = 0; i < count; ++i) {
                const auto* in = samples.data() + i * channels;
                std::uint8_t* target = out.data() + i * out_channels;
                target[out_channels - 1] = has_alpha ? to_byte(unit_sample(in[colour])) : 255;
                if (gray) {
                    target[0] = to_byte(unit_sample(in[0]));
                    continue;
                }
                std::array<float, 3> rgb{};
                switch (pixels.colour_model) {
                    case ColourModel::Gray:
                        rgb.fill(unit_sample(in[0]));
                        break;
                    case ColourModel::Rgb:
                        rgb = {unit_sample(in[0]), unit_sample(in[1]), unit_sample(in[2])};
                        break;
                    case ColourModel::Cmyk: {
                        // Stored as Photoshop keeps them: full ink is 0.
                        const float k = unit_sample(in[3]);
                        rgb = {unit_sample(in[0]) * k, unit_sample(in[1]) * k, unit_sample(in[2]) * k};
                        break;
                    }
                    case ColourModel::Lab:
                        rgb = lab_to_rgb(unit_sample(in[0]) * 100, unit_sample(in[1]) * 255 - 128,
                                         unit_sample(in[2]) * 255 - 128);
                        break;
                }
                for (unsigned c = 0; c < 3; ++c) target[c] = to_byte(rgb[c]);
            }
        },
        pixels.samples);
    return out;
}

image_import::DecodeLimits limits() {
    return {};
}

}  // namespace

std::optional<PdfImage> prepare_pdf_image(std::span<const std::uint8_t> bytes, bool allow_dct) {
    const image_import::SniffedFormat format = image_import::sniff_format(bytes);
    if (format == image_import::SniffedFormat::Unknown) return std::nullopt;
    const auto info = image_import::read_picture_info(bytes, limits());
    if (!info || info->width == 0 || info->height == 0) return std::nullopt;

    if (allow_dct && format == image_import::SniffedFormat::Jpeg) {
        const JpegFacts facts = read_jpeg_facts(bytes);
        const bool upright = !facts.orientation || *facts.orientation == 1;
        if (facts.frame_found && facts.plain_frame && facts.precision == 8 && upright &&
            (facts.components == 1 || facts.components == 3)) {
            PdfImage image;
            image.kind = PdfImage::Kind::Jpeg;
            image.jpeg_color = static_cast<std::uint8_t>(facts.components);
            image.data = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
            image.width = info->width;
            image.height = info->height;
            return image;
        }
    }

    // The decoder turns the picture upright by its orientation.
    auto decoded = image_import::decode_image(bytes, format, limits());
    if (!decoded) return std::nullopt;
    PicturePixels& pixels = decoded->pixels;
    if (pixels.width == 0 || pixels.height == 0) return std::nullopt;
    const bool gray = pixels.colour_model == ColourModel::Gray;
    const unsigned channels = gray ? 2 : 4;
    std::vector<std::uint8_t> samples = to_eight_bit(pixels, gray);
    std::uint32_t width = pixels.width, height = pixels.height;
    pixels.samples = std::vector<std::uint8_t>{};  // the decoded samples are no longer needed

    const auto [fit_width, fit_height] = fitted_size(width, height, max_pdf_image_side);
    if (fit_width != width || fit_height != height) {
        samples = reduce_area_average(samples, width, height, channels, fit_width, fit_height);
        width = fit_width;
        height = fit_height;
    }

    // The alpha plane goes out first; the colour samples then close up in place.
    const std::size_t count = static_cast<std::size_t>(width) * height;
    const unsigned colours = channels - 1;
    std::vector<std::uint8_t> alpha(count);
    bool opaque = true;
    for (std::size_t i = 0; i < count; ++i) {
        alpha[i] = samples[i * channels + colours];
        opaque = opaque && alpha[i] == 255;
    }
    for (std::size_t i = 0; i < count; ++i) {
        for (unsigned c = 0; c < colours; ++c) samples[i * colours + c] = samples[i * channels + c];
    }
    samples.resize(count * colours);
    samples.shrink_to_fit();

    PdfImage image;
    image.kind = gray ? PdfImage::Kind::Gray : PdfImage::Kind::Rgb;
    image.data = std::make_shared<const std::vector<std::uint8_t>>(std::move(samples));
    if (!opaque) image.alpha = std::move(alpha);
    image.width = width;
    image.height = height;
    return image;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> image_dimensions(std::span<const std::uint8_t> bytes) {
    if (image_import::sniff_format(bytes) == image_import::SniffedFormat::Unknown) return std::nullopt;
    const auto info = image_import::read_picture_info(bytes, limits());
    if (!info) return std::nullopt;
    return std::pair{info->width, info->height};
}

}  // namespace pdf_engine
