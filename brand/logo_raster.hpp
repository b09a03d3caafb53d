#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "brand/logo_error.hpp"

namespace brand {

// A parsed SVG logo with its intrinsic size.
class LogoTree {
  public:
    static std::expected<LogoTree, LogoError> parse(std::span<const std::uint8_t> svg);
    float width() const { return width_; }
    float height() const { return height_; }
    void* handle() const { return handle_.get(); }

  private:
    std::shared_ptr<void> handle_;
    float width_ = 0.0f;
    float height_ = 0.0f;
};

// size × size pixels of premultiplied RGBA, rows top to bottom.
struct SquarePixels {
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

inline constexpr std::uint32_t kMostLogoSize = 536870911;
// A buffer larger than this is refused rather than attempted.
inline constexpr std::uint64_t kMostLogoBytes = std::uint64_t{1} << 30;
inline constexpr std::uint32_t kLogoRasterSide = 1024;

// The logo scaled to fit and centred in the square.
std::expected<SquarePixels, LogoError> rasterize_logo(const LogoTree& logo, std::uint32_t size);

// The 1024-pixel rendering, premultiplied RGBA, with the bounds of its pixels of alpha 128 or more. It is
// kept while the program runs, so as bytes: as floats it would take four times the room.
struct LogoRaster {
    std::vector<std::uint8_t> pixels;
    float x0 = 0.0f;
    float y0 = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // Per row, the first row of the run of equal rows it belongs to: a logo of flat shapes repeats
    // many rows, and what is made from one serves them all.
    std::vector<std::uint32_t> same_as;
};

// Holds the logo and, after the first call of logo_bounds, its measured rendering or the failure.
struct LogoHolder {
    LogoTree logo;
    std::optional<std::expected<LogoRaster, LogoError>> raster;
};

const std::expected<LogoRaster, LogoError>& logo_bounds(LogoHolder& holder);

// The bounds of the visible pixels of a side × side premultiplied RGBA8 buffer.
std::expected<LogoRaster, LogoError> measure_logo(const SquarePixels& pixels);

using WeightList = std::vector<std::vector<std::pair<std::int64_t, float>>>;

// Lanczos-3 weights of `count` output samples over the 1024-pixel source.
WeightList lanczos3_weights(std::size_t count, double scale, double offset);

// A three-tap filter along one axis ((1, 0) horizontal, (0, 1) vertical) of an n × n buffer of 4-float
// pixels, edges clamped.
std::vector<float> filter_axis(std::size_t n, float w0, float w1, float w2, std::span<const float> source,
                               int dx, int dy);

}  // namespace brand
