#include "brand/logo_raster.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace brand {

namespace {

// Cairo surfaces stop at this side; larger squares are drawn in tiles.
constexpr std::uint32_t kTile = 32767;

double lanczos(double x) {
    if (x == 0.0) return 1.0;
    if (std::fabs(x) >= 3.0) return 0.0;
    const double px = std::numbers::pi * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

}  // namespace

std::expected<LogoTree, LogoError> LogoTree::parse(std::span<const std::uint8_t> svg) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(svg.data(), svg.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return std::unexpected(LogoError(LogoError::Kind::Unreadable));
    }
    LogoTree tree;
    tree.handle_ = std::shared_ptr<void>(handle, [](void* h) { g_object_unref(h); });
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        RsvgRectangle ink{}, logical{};
        if (rsvg_handle_get_geometry_for_element(handle, nullptr, &ink, &logical, nullptr)) {
            w = logical.width;
            h = logical.height;
        }
    }
    if (!(w > 0) || !(h > 0)) return std::unexpected(LogoError(LogoError::Kind::Unreadable));
    tree.width_ = static_cast<float>(w);
    tree.height_ = static_cast<float>(h);
    return tree;
}

std::expected<SquarePixels, LogoError> rasterize_logo(const LogoTree& logo, std::uint32_t size) {
    if (size == 0 || size > kMostLogoSize) return std::unexpected(LogoError(LogoError::Kind::TooLarge));
    const std::uint64_t bytes = std::uint64_t{size} * size * 4;
    if (bytes > kMostLogoBytes) return std::unexpected(LogoError(LogoError::Kind::TooLarge));
    SquarePixels out;
    out.width = out.height = size;
    std::vector<std::uint32_t> words(std::size_t{size} * size, 0);
    const double k = size / std::max<double>(logo.width(), logo.height());
    const double tx = (size - logo.width() * k) / 2.0;
    const double ty = (size - logo.height() * k) / 2.0;
    for (std::uint32_t y = 0; y < size; y += kTile) {
        for (std::uint32_t x = 0; x < size; x += kTile) {
            const std::uint32_t w = std::min(kTile, size - x), h = std::min(kTile, size - y);
            cairo_surface_t* surface = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(words.data() + std::size_t{y} * size + x),
                CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h), static_cast<int>(size * 4));
            cairo_t* cr = cairo_create(surface);
            cairo_translate(cr, tx - x, ty - y);
            cairo_scale(cr, k, k);
            const RsvgRectangle viewport{0, 0, logo.width(), logo.height()};
            rsvg_handle_render_document(static_cast<RsvgHandle*>(logo.handle()), cr, &viewport, nullptr);
            cairo_destroy(cr);
            cairo_surface_flush(surface);
            cairo_surface_destroy(surface);
        }
    }
    out.pixels.resize(words.size() * 4);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint32_t v = words[i];
        out.pixels[i * 4] = static_cast<std::uint8_t>(v >> 16);
        out.pixels[i * 4 + 1] = static_cast<std::uint8_t>(v >> 8);
        out.pixels[i * 4 + 2] = static_cast<std::uint8_t>(v);
        out.pixels[i * 4 + 3] = static_cast<std::uint8_t>(v >> 24);
    }
    return out;
}

std::expected<LogoRaster, LogoError> measure_logo(const SquarePixels& square) {
    LogoRaster raster;
    raster.pixels = square.pixels;
    const std::uint32_t n = square.width;
    std::int64_t min_x = n, min_y = n, max_x = -1, max_y = -1;
    for (std::uint32_t row = 0; row < square.height; ++row) {
        for (std::uint32_t col = 0; col < n; ++col) {
            if (square.pixels[(std::size_t{row} * n + col) * 4 + 3] < 128) continue;
            min_x = std::min<std::int64_t>(min_x, col);
            max_x = std::max<std::int64_t>(max_x, col);
            min_y = std::min<std::int64_t>(min_y, row);
            max_y = std::max<std::int64_t>(max_y, row);
        }
    }
    if (max_x < 0) return std::unexpected(LogoError(LogoError::Kind::Empty));
    const std::size_t row_bytes = std::size_t{n} * 4;
    raster.same_as.resize(square.height);
    for (std::uint32_t row = 0; row < square.height; ++row) {
        const std::uint8_t* here = square.pixels.data() + row * row_bytes;
        raster.same_as[row] =
            row > 0 && std::memcmp(here, here - row_bytes, row_bytes) == 0 ? raster.same_as[row - 1] : row;
    }
    raster.x0 = static_cast<float>(min_x);
    raster.y0 = static_cast<float>(min_y);
    raster.width = static_cast<float>(max_x + 1 - min_x);
    raster.height = static_cast<float>(max_y + 1 - min_y);
    return raster;
}

const std::expected<LogoRaster, LogoError>& logo_bounds(LogoHolder& holder) {
    if (!holder.raster) {
        auto square = rasterize_logo(holder.logo, kLogoRasterSide);
        if (!square)
            holder.raster = std::unexpected(square.error());
        else
            holder.raster = measure_logo(*square);
    }
    return *holder.raster;
}

WeightList lanczos3_weights(std::size_t count, double scale, double offset) {
    WeightList out(count);
    const double support = std::max(1.0 / scale, 1.0);
    for (std::size_t i = 0; i < count; ++i) {
        const double centre = (static_cast<double>(i) + 0.5 - offset) / scale;
        const auto first = static_cast<std::int64_t>(std::floor(centre - 3.0 * support));
        const auto last = static_cast<std::int64_t>(std::ceil(centre + 3.0 * support));
        std::vector<std::pair<std::int64_t, double>> candidates;
        double total = 0.0;
        for (std::int64_t j = first; j <= last; ++j) {
            const double w = lanczos((static_cast<double>(j) + 0.5 - centre) / support);
            candidates.emplace_back(j, w);
            total += w;
        }
        if (std::fabs(total) < 1.1920929e-7) continue;
        for (const auto& [j, w] : candidates) {
            if (j < 0 || j >= kLogoRasterSide || w == 0.0) continue;
            out[i].emplace_back(j, static_cast<float>(w / total));
        }
    }
    return out;
}

std::vector<float> filter_axis(std::size_t n, float w0, float w1, float w2, std::span<const float> source,
                               int dx, int dy) {
    std::vector<float> out(source.size(), 0.0f);
    if (n == 0 || source.size() < n * n * 4) return out;
    const auto clamp = [n](std::int64_t v) {
        return static_cast<std::size_t>(std::clamp<std::int64_t>(v, 0, n - 1));
    };
    for (std::size_t r = 0; r < n; ++r) {
        for (std::size_t k = 0; k < n; ++k) {
            const auto ri = static_cast<std::int64_t>(r), ki = static_cast<std::int64_t>(k);
            const std::size_t before = (clamp(ri - dy) * n + clamp(ki - dx)) * 4;
            const std::size_t here = (r * n + k) * 4;
            const std::size_t after = (clamp(ri + dy) * n + clamp(ki + dx)) * 4;
            for (int c = 0; c < 4; ++c)
                out[here + c] = w0 * source[before + c] + w1 * source[here + c] + w2 * source[after + c];
        }
    }
    return out;
}

}  // namespace brand
