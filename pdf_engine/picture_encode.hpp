#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace pdf_engine {

// 8-bit RGB or RGBA samples as PNG (fast compression, adaptive row filters); the error is the encoder's
// message.
std::expected<std::string, std::string> encode_rgb_png(std::string_view rgb, std::uint32_t width,
                                                       std::uint32_t height);
std::expected<std::string, std::string> encode_rgba_png(std::string_view rgba, std::uint32_t width,
                                                        std::uint32_t height);
// 8-bit RGB as JPEG at the quality given, without chroma subsampling.
std::expected<std::string, std::string> encode_rgb_jpeg(std::string_view rgb, std::uint32_t width,
                                                        std::uint32_t height, int quality = 90);

}  // namespace pdf_engine
