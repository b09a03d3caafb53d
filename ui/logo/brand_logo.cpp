#include "ui/logo/brand_logo.hpp"

#include <fmt/format.h>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "base/log.hpp"
#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/view.hpp"

namespace ui::logo {
namespace {

constexpr std::string_view log_target = "ui::logo";
constexpr std::size_t master_side = brand::kLogoRasterSide;

// A folded white sheet on a red rounded square.
constexpr std::string_view builtin_logo =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1024 1024">
<rect x="0" y="0" width="1024" height="1024" rx="224" fill="#d70a0f"/>
<path d="M320 224h264l160 160v416H320z" fill="#ffffff"/>
<path d="M584 224v160h160z" fill="#f4b8ba"/>
</svg>)svg";

struct LogoSlot {
    std::mutex mutex;
    std::optional<std::string> svg;
};

LogoSlot& logo_slot() {
    static LogoSlot slot;
    return slot;
}

std::string logo_source() {
    LogoSlot& slot = logo_slot();
    std::lock_guard lock(slot.mutex);
    return slot.svg ? *slot.svg : std::string(builtin_logo);
}

BrandLogoCache& logo_cache(gui::App& app) {
    if (!app.has_global<BrandLogoCache>()) app.set_global(BrandLogoCache(logo_source()));
    return app.global<BrandLogoCache>();
}

// Full tile: the opaque box nearly fills the master and is opaque at its centre and near its edges.
bool is_full_tile(const brand::LogoRaster& m) {
    constexpr float most = 0.9f * master_side;
    if (m.width < most || m.height < most) return false;
    const auto alpha = [&](float x, float y) {
        const auto col = static_cast<std::size_t>(x), row = static_cast<std::size_t>(y);
        return m.pixels[(row * master_side + col) * 4 + 3] / 255.0f;
    };
    const float cx = m.x0 + 0.5f * m.width, cy = m.y0 + 0.5f * m.height;
    const float probes[5][2] = {{cx, cy},
                                {m.x0 + 0.03f * m.width, cy},
                                {m.x0 + 0.97f * m.width, cy},
                                {cx, m.y0 + 0.03f * m.height},
                                {cx, m.y0 + 0.97f * m.height}};
    return std::all_of(std::begin(probes), std::end(probes),
                       [&](const float* p) { return alpha(p[0], p[1]) > 0.99f; });
}

using Taps = std::vector<std::pair<std::int64_t, float>>;

// Up to four master rows resampled along x into their rows of `wide`: each output pixel the weighted
// sum of source pixels, channel by channel in the weights' order. The rows are summed side by side so
// that one row's additions need not wait for the one before.
void resample_rows(const brand::WeightList& columns, const float* const (&source)[4],
                   float* const (&out)[4]) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Taps& taps = columns[i];
#if defined(__SSE2__)
        // The four channels of a pixel in one register: the same products and sums as one at a time.
        __m128 acc[4] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
        for (const auto& [j, w] : taps) {
            const __m128 weight = _mm_set1_ps(w);
            for (int r = 0; r < 4; ++r)
                acc[r] = _mm_add_ps(acc[r], _mm_mul_ps(weight, _mm_loadu_ps(source[r] + j * 4)));
        }
        for (int r = 0; r < 4; ++r) _mm_storeu_ps(out[r] + i * 4, acc[r]);
#else
        for (int r = 0; r < 4; ++r) {
            float acc[4] = {0, 0, 0, 0};
            for (const auto& [j, w] : taps) {
                const float* p = source[r] + j * 4;
                for (int c = 0; c < 4; ++c) acc[c] += w * p[c];
            }
            std::copy(acc, acc + 4, out[r] + i * 4);
        }
#endif
    }
}

// The master resampled to n × n with Lanczos-3, sharpened when small; premultiplied RGBA bytes.
std::vector<std::uint8_t> resample(const brand::LogoRaster& m, std::uint32_t n) {
    double sx, sy, ox, oy;
    if (is_full_tile(m)) {
        sx = n / static_cast<double>(m.width);
        sy = n / static_cast<double>(m.height);
        ox = -m.x0 * sx;
        oy = -m.y0 * sy;
    } else {
        sx = sy = n / static_cast<double>(master_side);
        ox = oy = 0;
    }
    const brand::WeightList columns = brand::lanczos3_weights(n, sx, ox);
    const brand::WeightList rows = brand::lanczos3_weights(n, sy, oy);
    // Rows first: every master row into n columns, then every column into n rows.
    std::vector<float> wide(master_side * n * 4, 0.0f);
    const std::size_t row_values = master_side * 4;
    // Only the first row of each run of equal rows is computed; a master without the runs counts
    // every row as its own.
    const bool runs_known = m.same_as.size() == master_side;
    const auto source_row = [&](std::size_t row) -> std::size_t { return runs_known ? m.same_as[row] : row; };
    std::vector<std::size_t> distinct;
    for (std::size_t row = 0; row < master_side; ++row) {
        if (source_row(row) == row) distinct.push_back(row);
    }
    std::vector<float> spare(std::size_t{n} * 4);
    // The four master rows of a block as floats, read from the master's bytes.
    std::vector<float> block_rows(4 * row_values);
    for (std::size_t b = 0; b < distinct.size(); b += 4) {
        const float* source[4];
        float* out[4];
        for (std::size_t r = 0; r < 4; ++r) {
            // Past the last row the block is filled up with the first, its output thrown away.
            const bool real = b + r < distinct.size();
            const std::size_t row = distinct[real ? b + r : b];
            float* floats = &block_rows[r * row_values];
            std::copy_n(&m.pixels[row * row_values], row_values, floats);
            source[r] = floats;
            out[r] = real ? &wide[row * n * 4] : spare.data();
        }
        resample_rows(columns, source, out);
    }
    for (std::size_t row = 0; row < master_side; ++row) {
        if (const std::size_t from = source_row(row); from != row)
            std::copy_n(&wide[from * n * 4], std::size_t{n} * 4, &wide[row * n * 4]);
    }
    std::vector<float> square(std::size_t{n} * n * 4, 0.0f);
    for (std::size_t r = 0; r < n; ++r) {
        float* out = &square[r * n * 4];
        for (const auto& [j, w] : rows[r]) {
            const float* source = &wide[static_cast<std::size_t>(j) * n * 4];
            for (std::size_t k = 0; k < std::size_t{n} * 4; ++k) out[k] += w * source[k];
        }
    }
    if (const float amount = sharpen_amount(n); amount > 0) {
        const auto across = brand::filter_axis(n, 0.25f, 0.5f, 0.25f, square, 1, 0);
        const auto blurred = brand::filter_axis(n, 0.25f, 0.5f, 0.25f, across, 0, 1);
        for (std::size_t k = 0; k < square.size(); ++k) square[k] += (square[k] - blurred[k]) * amount;
    }
    std::vector<std::uint8_t> bytes(square.size());
    for (std::size_t k = 0; k < square.size(); ++k)
        bytes[k] = static_cast<std::uint8_t>(std::clamp(std::round(square[k]), 0.0f, 255.0f));
    // Colour never above alpha, so the picture stays valid premultiplied.
    for (std::size_t k = 0; k < bytes.size(); k += 4) {
        for (int c = 0; c < 3; ++c) bytes[k + c] = std::min(bytes[k + c], bytes[k + 3]);
    }
    return bytes;
}

// Premultiplied RGBA bytes as the framework's premultiplied ARGB words.
std::shared_ptr<const gui::Image> to_image(const std::vector<std::uint8_t>& rgba, std::uint32_t n) {
    auto image = std::make_shared<gui::Image>();
    image->width = image->height = static_cast<int>(n);
    image->pixels.resize(std::size_t{n} * n);
    for (std::size_t i = 0; i < image->pixels.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        image->pixels[i] =
            std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    return image;
}

std::shared_ptr<const gui::Image> make_image(BrandLogoCache& cache, std::uint32_t n) {
    if (!cache.document) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(cache.source.data());
        auto parsed = brand::LogoTree::parse(std::span(bytes, cache.source.size()));
        if (!parsed) {
            base::log(base::LogLevel::Warn, log_target,
                      fmt::format("brand logo: logo.svg: {}", parsed.error().to_string()));
            return nullptr;
        }
        cache.document = brand::LogoHolder{std::move(*parsed), std::nullopt};
    }
    const auto& master = brand::logo_bounds(*cache.document);
    if (!master) {
        base::log(base::LogLevel::Warn, log_target,
                  fmt::format("brand logo at {} px: {}", n, master.error().to_string()));
        return nullptr;
    }
    auto image = to_image(resample(*master, n), n);
    // The master takes 4 MiB and sizes are seldom made after the first frames: it is rasterised again
    // for a later one, which gives the same pixels.
    cache.document->raster.reset();
    return image;
}

}  // namespace

void set_logo_svg(std::string_view svg) {
    LogoSlot& slot = logo_slot();
    std::lock_guard lock(slot.mutex);
    if (!slot.svg) slot.svg = std::string(svg);
}

std::uint32_t logo_pixel_size(float size, float scale_factor) {
    const double pixels = std::round(static_cast<double>(size) * scale_factor);
    if (!(pixels >= 1)) return 1;
    return static_cast<std::uint32_t>(std::min<double>(pixels, largest_logo_pixels));
}

float sharpen_amount(std::uint32_t pixel_size) {
    if (pixel_size <= 20) return 0.6f;
    if (pixel_size <= 32) return 0.4f;
    return 0;
}

gui::AnyElement BrandLogo::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement BrandLogo::render(gui::Window& window, gui::App& app) {
    return brand_logo_render(std::move(*this), window, app);
}

gui::AnyElement brand_logo_render(BrandLogo logo, gui::Window& window, gui::App& app) {
    const std::uint32_t n = logo_pixel_size(logo.size, window.scale_factor());
    BrandLogoCache& cache = logo_cache(app);
    auto found = cache.images.find(n);
    if (found == cache.images.end()) found = cache.images.emplace(n, make_image(cache, n)).first;
    const float side = std::isfinite(logo.size) ? std::max(logo.size, 0.0f) : 0.0f;
    auto box = gui::div().flex_none().w(gui::px(side)).h(gui::px(side));
    // An empty box shows nothing, and cairo cannot scale a picture into it.
    if (found->second && side > 0) {
        std::move(box).child(
            gui::img(found->second).size(gui::percent(100), gui::percent(100)).fit(gui::ObjectFit::Fill));
    }
    return std::move(box).into_element();
}

}  // namespace ui::logo
