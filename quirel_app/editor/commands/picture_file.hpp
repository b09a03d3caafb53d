#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "image_import/picture.hpp"
#include "layout/model/document.hpp"

namespace quirel_app::editor::commands {

// The largest picture file read; a file of exactly this size is read.
inline constexpr std::uint64_t kMostPictureFileBytes = 268435456;

// A picture as the document keeps it: PNG and JPEG files as they are, every other format as a PNG.
struct LoadedPicture {
    layout::model::PictureBytes bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The format a file name's extension names (lower-cased); Unknown without an extension.
image_import::SniffedFormat picture_format_from_name(const std::filesystem::path& path);

// The text a failed decode or a failed conversion for storage shows; the error's own text is dropped.
std::string picture_error_text(const image_import::PictureError& error);
std::string picture_error_text_convert(const image_import::PictureError& error);

// Reads a picture file (a regular file only) on the calling thread; a failure is the user's sentence or the
// system's error text.
std::expected<LoadedPicture, std::string> load_picture_file(const std::filesystem::path& path);

}  // namespace quirel_app::editor::commands
