#include "shell/card_picture.hpp"

#include "image_import/sniff.hpp"
#include "layout/scene/picture_pixels.hpp"

namespace shell {
namespace {

constexpr std::size_t max_input = 16777216;
constexpr std::uint32_t max_side = 8192;
constexpr std::uint64_t max_pixel_bytes = 0x10000000;
constexpr std::uint32_t shown_side = 480;

// Cairo's premultiplied ARGB words: the bytes B, G, R, A in memory.
std::uint32_t argb_word(const std::uint8_t* rgba) {
    const std::uint32_t a = rgba[3];
    const auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | premultiply(rgba[0]) << 16 | premultiply(rgba[1]) << 8 | premultiply(rgba[2]);
}

}  // namespace

std::shared_ptr<const gui::Image> decode_picture(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > max_input) return nullptr;
    const auto format = image_import::sniff_format(bytes.first(std::min<std::size_t>(bytes.size(), 16)));
    if (format != image_import::SniffedFormat::Png && format != image_import::SniffedFormat::Jpeg)
        return nullptr;
    image_import::DecodeLimits limits;
    limits.max_width = max_side;
    limits.max_height = max_side;
    limits.max_pixels = std::uint64_t{max_side} * max_side;
    limits.max_decoded_bytes = max_pixel_bytes;
    const auto rgba = layout::scene::decode_picture_pixels(bytes, shown_side, limits);
    if (!rgba) return nullptr;
    auto image = std::make_shared<gui::Image>();
    image->width = static_cast<int>(rgba->width);
    image->height = static_cast<int>(rgba->height);
    image->pixels.resize(std::size_t{rgba->width} * rgba->height);
    for (std::size_t i = 0; i < image->pixels.size(); ++i) image->pixels[i] = argb_word(&rgba->pixels[i * 4]);
    return image;
}

}  // namespace shell
