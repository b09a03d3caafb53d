#include "image_import/heif_road.hpp"

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "base/allocation.hpp"
#include "base/try.hpp"
#include "image_import/exif_orientation.hpp"
#include "image_import/limits.hpp"

namespace image_import {
namespace {

struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleFree {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageFree {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

PictureError heif_platform() {
    return PictureError::platform("HEIF");
}

struct Opened {
    std::unique_ptr<heif_context, ContextFree> context;
    std::unique_ptr<heif_image_handle, HandleFree> handle;
};

std::expected<Opened, PictureError> open_primary(std::span<const std::uint8_t> data,
                                                 const DecodeLimits& limits) {
    Opened opened;
    opened.context.reset(heif_context_alloc());
    if (!opened.context) return std::unexpected(heif_platform());
    heif_context_set_maximum_image_size_limit(
        opened.context.get(),
        static_cast<int>(std::min<std::uint32_t>(std::max(limits.max_width, limits.max_height), INT32_MAX)));
    if (heif_context_read_from_memory_without_copy(opened.context.get(), data.data(), data.size(), nullptr)
            .code != heif_error_Ok)
        return std::unexpected(heif_platform());
    if (heif_context_get_number_of_top_level_images(opened.context.get()) < 1)
        return std::unexpected(heif_platform());
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(opened.context.get(), &handle).code != heif_error_Ok || !handle)
        return std::unexpected(heif_platform());
    opened.handle.reset(handle);
    return opened;
}

std::optional<Bytes> rgb_profile(heif_image_handle* handle, std::uint64_t max_bytes) {
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC) return std::nullopt;
    const std::size_t size = heif_image_handle_get_raw_color_profile_size(handle);
    if (size == 0 || size > max_bytes) return std::nullopt;
    Bytes profile(size);
    if (heif_image_handle_get_raw_color_profile(handle, profile.data()).code != heif_error_Ok)
        return std::nullopt;
    // A profile's colour space names the image's model; a grey picture is drawn as RGB without one.
    if (profile.size() < 20 || std::memcmp(profile.data() + 16, "RGB ", 4) != 0) return std::nullopt;
    return profile;
}

}  // namespace

void unpremultiply_rgba8(std::span<std::uint8_t> samples) {
    for (std::size_t i = 0; i + 3 < samples.size(); i += 4) {
        const unsigned a = samples[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c)
            samples[i + c] = static_cast<std::uint8_t>(std::min(255u, (samples[i + c] * 255u + a / 2) / a));
    }
}

void unpremultiply_rgba16(std::span<std::uint16_t> samples) {
    for (std::size_t i = 0; i + 3 < samples.size(); i += 4) {
        const float a = samples[i + 3] / 65535.0f;
        if (!(a > 0.0f && a < 1.0f)) continue;
        for (int c = 0; c < 3; ++c) {
            const float value = samples[i + c] / 65535.0f / a * 65535.0f + 0.5f;
            samples[i + c] = static_cast<std::uint16_t>(std::clamp(value, 0.0f, 65535.0f));
        }
    }
}

namespace {

// The size the file declares, checked before anything is decoded.
std::expected<PictureSize, PictureError> declared_size(heif_image_handle* handle,
                                                       const DecodeLimits& limits) {
    const int width = heif_image_handle_get_width(handle);
    const int height = heif_image_handle_get_height(handle);
    if (width <= 0 || height <= 0) return std::unexpected(PictureError::message("the image has no pixels"));
    BASE_TRY(check_picture_size(width, height, 8, limits));
    return PictureSize{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

}  // namespace

std::expected<PictureSize, PictureError> heif_size(std::span<const std::uint8_t> data,
                                                   const DecodeLimits& limits) {
    BASE_TRY_INTO(opened, open_primary(data, limits));
    return declared_size(opened->handle.get(), limits);
}

std::expected<DecodedPicture, PictureError> decode_heif(std::span<const std::uint8_t> data,
                                                        const DecodeLimits& limits) {
    BASE_TRY_INTO(opened, open_primary(data, limits));
    heif_image_handle* handle = opened->handle.get();
    BASE_TRY(declared_size(handle, limits));
    const int luma_bits = heif_image_handle_get_luma_bits_per_pixel(handle);
    const bool wide = luma_bits > 8;
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    heif_image* decoded = nullptr;
    const heif_chroma chroma = wide ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RGBA;
    if (heif_decode_image(handle, &decoded, heif_colorspace_RGB, chroma, options.get()).code !=
            heif_error_Ok ||
        !decoded)
        return std::unexpected(heif_platform());
    std::unique_ptr<heif_image, ImageFree> image(decoded);
    // The decoded image is the turned one, so its own sides count.
    const int out_width = heif_image_get_primary_width(decoded);
    const int out_height = heif_image_get_primary_height(decoded);
    BASE_TRY(check_picture_size(std::max(out_width, 0), std::max(out_height, 0), wide ? 8 : 4, limits));
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    if (!plane || stride <= 0) return std::unexpected(heif_platform());

    const std::size_t w = static_cast<std::size_t>(out_width);
    const std::size_t h = static_cast<std::size_t>(out_height);
    const bool premultiplied = heif_image_handle_is_premultiplied_alpha(handle) != 0;
    PicturePixels pixels;
    pixels.width = static_cast<std::uint32_t>(w);
    pixels.height = static_cast<std::uint32_t>(h);
    pixels.extra_channels = 1;
    pixels.colour_model = ColourModel::Rgb;
    const bool room = base::allocated([&] {
        if (wide) {
            const int bits =
                std::clamp(heif_image_get_bits_per_pixel_range(decoded, heif_channel_interleaved), 9, 16);
            const std::uint32_t top = (1u << bits) - 1;
            std::vector<std::uint16_t> samples(w * h * 4);
            for (std::size_t y = 0; y < h; ++y) {
                const std::uint8_t* row = plane + y * static_cast<std::size_t>(stride);
                for (std::size_t i = 0; i < w * 4; ++i) {
                    const std::uint32_t value = row[i * 2] | (row[i * 2 + 1] << 8);
                    samples[y * w * 4 + i] =
                        static_cast<std::uint16_t>((std::min(value, top) * 65535u + top / 2) / top);
                }
            }
            if (premultiplied) unpremultiply_rgba16(samples);
            pixels.samples = std::move(samples);
        } else {
            std::vector<std::uint8_t> samples(w * h * 4);
            for (std::size_t y = 0; y < h; ++y)
                std::copy_n(plane + y * static_cast<std::size_t>(stride), w * 4,
                            samples.begin() + static_cast<std::ptrdiff_t>(y * w * 4));
            if (premultiplied) unpremultiply_rgba8(samples);
            pixels.samples = std::move(samples);
        }
    });
    if (!room) return std::unexpected(memory_limit_error());

    DecodedPicture picture;
    picture.icc_profile = rgb_profile(handle, limits.max_metadata_bytes);
    picture.pixels = apply_orientation(std::move(pixels), 1);
    picture.format = SniffedFormat::Heif;
    return picture;
}

}  // namespace image_import
