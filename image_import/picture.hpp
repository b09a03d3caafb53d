#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace image_import {

using Bytes = std::vector<std::uint8_t>;

enum class SniffedFormat : std::uint8_t {
    Png = 0,
    Jpeg = 1,
    Tiff = 2,
    WebP = 3,
    Gif = 4,
    Bmp = 5,
    Tga = 6,
    OpenExr = 7,
    RadianceHdr = 8,
    Heif = 9,
    Psd = 10,
    Unknown = 255,
};

struct DecodeLimits {
    std::uint64_t max_pixels = 2000000000;
    std::uint64_t max_decoded_bytes = 0x400000000;
    std::uint64_t max_layers = 10000;
    std::uint64_t max_metadata_bytes = 0x4000000;
    std::uint32_t max_width = 300000;
    std::uint32_t max_height = 300000;
};

// A 16-bit float kept as its bits; nothing here computes with it.
struct F16 {
    std::uint16_t bits = 0;
    friend bool operator==(F16, F16) = default;
};

using SampleBuffer =
    std::variant<std::vector<std::uint8_t>, std::vector<std::uint16_t>, std::vector<F16>, std::vector<float>>;

enum class ColourModel : std::uint8_t { Gray = 0, Rgb = 1, Cmyk = 2, Lab = 3 };

unsigned colour_channels(ColourModel model);
std::size_t sample_count(const SampleBuffer& samples);

struct PicturePixels {
    SampleBuffer samples;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t extra_channels = 0;
    ColourModel colour_model = ColourModel::Rgb;

    unsigned channels() const { return colour_channels(colour_model) + extra_channels; }
};

struct PictureMetadata {
    std::optional<Bytes> icc_profile;
    std::optional<Bytes> exif;
    std::optional<Bytes> xmp;
    std::optional<Bytes> iptc;
};

struct DecodedPicture {
    std::optional<std::pair<double, double>> resolution;
    std::optional<Bytes> icc_profile;
    std::optional<Bytes> exif;
    std::optional<Bytes> xmp;
    std::optional<Bytes> iptc;
    PicturePixels pixels;
    SniffedFormat format = SniffedFormat::Unknown;
};

class PictureError {
  public:
    enum class Kind { Unreadable, Message, Encode, Platform };

    static PictureError unreadable() { return PictureError(Kind::Unreadable, {}); }
    static PictureError message(std::string text) { return PictureError(Kind::Message, std::move(text)); }
    static PictureError encode(std::string text) { return PictureError(Kind::Encode, std::move(text)); }
    static PictureError platform(std::string format) {
        return PictureError(Kind::Platform, std::move(format));
    }

    Kind kind() const { return kind_; }
    // The sentence of a Message or Encode error, the format name of a Platform error.
    const std::string& text() const { return text_; }
    std::string to_string() const;

    friend bool operator==(const PictureError&, const PictureError&) = default;

  private:
    PictureError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
    Kind kind_;
    std::string text_;
};

}  // namespace image_import
