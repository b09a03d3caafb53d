#include "image_import/codec_image.hpp"

#include "base/try.hpp"
#include "image_import/limits.hpp"

namespace image_import {
namespace {

struct Layout {
    ColourModel model;
    std::uint8_t extra;
    unsigned channels;
};

Layout layout_of(CodecColourType type) {
    switch (type) {
        case CodecColourType::L8:
        case CodecColourType::L16:
            return {ColourModel::Gray, 0, 1};
        case CodecColourType::La8:
        case CodecColourType::La16:
            return {ColourModel::Gray, 1, 2};
        case CodecColourType::Rgb8:
        case CodecColourType::Rgb16:
        case CodecColourType::Rgb32F:
            return {ColourModel::Rgb, 0, 3};
        case CodecColourType::Rgba8:
        case CodecColourType::Rgba16:
        case CodecColourType::Rgba32F:
            return {ColourModel::Rgb, 1, 4};
    }
    return {ColourModel::Rgb, 1, 4};
}

bool sample_kind_matches(CodecColourType type, const SampleBuffer& samples) {
    switch (type) {
        case CodecColourType::L8:
        case CodecColourType::La8:
        case CodecColourType::Rgb8:
        case CodecColourType::Rgba8:
            return std::holds_alternative<std::vector<std::uint8_t>>(samples);
        case CodecColourType::L16:
        case CodecColourType::La16:
        case CodecColourType::Rgb16:
        case CodecColourType::Rgba16:
            return std::holds_alternative<std::vector<std::uint16_t>>(samples);
        case CodecColourType::Rgb32F:
        case CodecColourType::Rgba32F:
            return std::holds_alternative<std::vector<float>>(samples);
    }
    return false;
}

}  // namespace

std::uint64_t bytes_per_pixel(CodecColourType type) {
    switch (type) {
        case CodecColourType::L8:
            return 1;
        case CodecColourType::La8:
            return 2;
        case CodecColourType::Rgb8:
            return 3;
        case CodecColourType::Rgba8:
            return 4;
        case CodecColourType::L16:
            return 2;
        case CodecColourType::La16:
            return 4;
        case CodecColourType::Rgb16:
            return 6;
        case CodecColourType::Rgba16:
            return 8;
        case CodecColourType::Rgb32F:
            return 12;
        case CodecColourType::Rgba32F:
            return 16;
    }
    return 16;
}

PictureError image_error_text(const CodecError& error) {
    switch (error.kind) {
        case CodecError::Kind::Limits:
            return PictureError::message("decoder limits");
        case CodecError::Kind::Unsupported:
            return PictureError::unreadable();
        case CodecError::Kind::Encoding:
            return PictureError::encode("Format error encoding " + error.description);
        case CodecError::Kind::Decoding:
        case CodecError::Kind::Parameter:
        case CodecError::Kind::Input:
            return PictureError::message(error.description);
    }
    return PictureError::message(error.description);
}

std::expected<PicturePixels, PictureError> pixels_from_codec(CodecImage image, const DecodeLimits& limits) {
    BASE_TRY(check_picture_size(image.width, image.height, 4, limits));
    const Layout layout = layout_of(image.colour_type);
    const std::uint64_t expected_samples =
        saturating_mul(saturating_mul(image.width, image.height), layout.channels);
    if (!sample_kind_matches(image.colour_type, image.samples) ||
        sample_count(image.samples) < expected_samples)
        return std::unexpected(
            image_error_text({CodecError::Kind::Parameter, "the decoded buffer is too small"}));
    std::visit([&](auto& buffer) { buffer.resize(expected_samples); }, image.samples);
    return PicturePixels{std::move(image.samples), image.width, image.height, layout.extra, layout.model};
}

}  // namespace image_import
