#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace pdf_engine {

// A picture ready for a PDF image object.
struct PdfImage {
    enum class Kind : std::uint8_t {
        Jpeg = 0,  // the JPEG file passed through, written with the DCT filter
        Gray = 1,  // one 8-bit sample per pixel
        Rgb = 2,   // three 8-bit samples per pixel: red, green, blue
        Cmyk = 3,  // four 8-bit samples per pixel; made by the CMYK export, never by prepare_pdf_image
    };

    // One 8-bit opacity per pixel (255 opaque); absent when the picture is opaque, always for Jpeg.
    std::optional<std::vector<std::uint8_t>> alpha;
    Kind kind = Kind::Rgb;
    // Jpeg only: the colour components of the data, 1 gray, 4 CMYK, anything else RGB.
    std::uint8_t jpeg_color = 3;
    // The JPEG file (Jpeg) or the samples, rows from the top without padding; shared read-only.
    std::shared_ptr<const std::vector<std::uint8_t>> data;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The largest side a decoded picture may have in a PDF; larger ones are reduced by area averaging.
inline constexpr std::uint32_t max_pdf_image_side = 16000;

// Image data for a PDF image object from the bytes of a picture file; none when the picture cannot be
// recognised or decoded. Gray and RGB JPEG files standing upright pass through undecoded when
// `allow_dct` is true; a caller that converts the colours itself passes false.
std::optional<PdfImage> prepare_pdf_image(std::span<const std::uint8_t> bytes, bool allow_dct);

// The stored pixel size of a picture file (its orientation not applied); none when unreadable.
std::optional<std::pair<std::uint32_t, std::uint32_t>> image_dimensions(std::span<const std::uint8_t> bytes);

}  // namespace pdf_engine
