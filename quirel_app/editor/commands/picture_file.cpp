#include "quirel_app/editor/commands/picture_file.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/regular_file.hpp"
#include "base/try.hpp"
#include "image_import/decode_image.hpp"
#include "image_import/png_encode.hpp"
#include "image_import/sniff.hpp"
#include "quirel_app/editor/file_bytes.hpp"
#include "texts/areas/objects.hpp"

namespace quirel_app::editor::commands {
namespace {

using image_import::SniffedFormat;

struct NamedFormat {
    std::string_view extension;
    SniffedFormat format;
};

constexpr std::array<NamedFormat, 24> named_formats{{
    {"png", SniffedFormat::Png},         {"jpg", SniffedFormat::Jpeg},        {"jpe", SniffedFormat::Jpeg},
    {"jpeg", SniffedFormat::Jpeg},       {"jfif", SniffedFormat::Jpeg},       {"tif", SniffedFormat::Tiff},
    {"tiff", SniffedFormat::Tiff},       {"webp", SniffedFormat::WebP},       {"gif", SniffedFormat::Gif},
    {"bmp", SniffedFormat::Bmp},         {"dib", SniffedFormat::Bmp},         {"tga", SniffedFormat::Tga},
    {"icb", SniffedFormat::Tga},         {"vda", SniffedFormat::Tga},         {"exr", SniffedFormat::OpenExr},
    {"hdr", SniffedFormat::RadianceHdr}, {"pic", SniffedFormat::RadianceHdr}, {"heic", SniffedFormat::Heif},
    {"heif", SniffedFormat::Heif},       {"hif", SniffedFormat::Heif},        {"avci", SniffedFormat::Heif},
    {"psd", SniffedFormat::Psd},         {"psb", SniffedFormat::Psd},         {"", SniffedFormat::Unknown},
}};

std::string unreadable() {
    return std::string(texts::current_texts<texts::ObjectsTexts>().picture_unreadable);
}

// Only the header is read: the side limits and the allocation limit, but no pixel count.
image_import::DecodeLimits header_limits() {
    image_import::DecodeLimits limits;
    limits.max_pixels = UINT64_MAX;
    return limits;
}

}  // namespace

std::string lower_case_extension(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    if (name == ".." || dot == std::string::npos || dot == 0) return {};
    // Every extension the program knows is ASCII, and no other letter lower-cases into ASCII but the
    // Kelvin sign, which none holds: ASCII lower-casing decides as full lower-casing would.
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c);
    });
    return extension;
}

image_import::SniffedFormat picture_format_from_name(const std::filesystem::path& path) {
    const std::string extension = lower_case_extension(path);
    if (extension.empty()) return SniffedFormat::Unknown;
    for (const NamedFormat& f : named_formats)
        if (f.extension == extension) return f.format;
    return SniffedFormat::Unknown;
}

std::string picture_error_text(const image_import::PictureError&) {
    return unreadable();
}

std::string picture_error_text_convert(const image_import::PictureError&) {
    return unreadable();
}

std::expected<LoadedPicture, std::string> load_picture_file(const std::filesystem::path& path) {
    BASE_TRY_INTO(read, read_file_or_reason<std::uint8_t>(path, kMostPictureFileBytes));
    std::vector<std::uint8_t> bytes = std::move(*read);

    const SniffedFormat sniffed = image_import::sniff_format(bytes);
    const SniffedFormat format = sniffed != SniffedFormat::Unknown ? sniffed : picture_format_from_name(path);
    if (format == SniffedFormat::Unknown) return std::unexpected(unreadable());

    if (format == SniffedFormat::Png || format == SniffedFormat::Jpeg) {
        // Stored as they are: a name alone does not make a file a PNG or a JPEG.
        if (sniffed == SniffedFormat::Unknown) return std::unexpected(unreadable());
        auto info = image_import::read_picture_info(bytes, header_limits(), sniffed);
        if (!info) return std::unexpected(picture_error_text(info.error()));
        const std::uint32_t width = info->width;
        const std::uint32_t height = info->height;
        return LoadedPicture{layout::model::PictureBytes(std::move(bytes)), width, height};
    }

    auto decoded = image_import::decode_image(bytes, format, image_import::DecodeLimits{});
    if (!decoded) return std::unexpected(picture_error_text(decoded.error()));
    const image_import::PicturePixels& pixels = decoded->pixels;
    if (pixels.colour_model != image_import::ColourModel::Gray &&
        pixels.colour_model != image_import::ColourModel::Rgb)
        return std::unexpected(unreadable());
    auto png = image_import::convert_samples(pixels, image_import::PictureMetadata{});
    if (!png) return std::unexpected(picture_error_text_convert(png.error()));
    return LoadedPicture{layout::model::PictureBytes(std::move(*png)), pixels.width, pixels.height};
}

}  // namespace quirel_app::editor::commands
