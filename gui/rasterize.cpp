#include <cairo.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include "gui/drawing_font.hpp"
#include "gui/glyph_masks.hpp"
#include "gui/group_extent.hpp"
#include "gui/level_stroke.hpp"
#include "gui/scene.hpp"
#include "gui/scene_damage.hpp"
#include "gui/shrink_picture.hpp"

namespace gui {

namespace {

void set_color(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}
void draw_quad_paths(cairo_t* cr, const Quad& q);

Corners<float> fit_radii(Bounds b, Corners<float> r) {
    // Radii larger than half the box would overlap.
    const float limit = std::max(0.0f, std::min(b.size.width, b.size.height) / 2);
    return {std::clamp(r.top_left, 0.0f, limit), std::clamp(r.top_right, 0.0f, limit),
            std::clamp(r.bottom_right, 0.0f, limit), std::clamp(r.bottom_left, 0.0f, limit)};
}

void rounded_rect(cairo_t* cr, Bounds b, Corners<float> radii) {
    const Corners<float> r = fit_radii(b, radii);
    const double x = b.origin.x, y = b.origin.y, w = b.size.width, h = b.size.height;
    if (r.top_left <= 0 && r.top_right <= 0 && r.bottom_right <= 0 && r.bottom_left <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // Quarter circles as single cubic curves: no trigonometry per corner.
    constexpr double k = 1 - 0.5522847498;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x + r.top_left, y);
    cairo_line_to(cr, x + w - r.top_right, y);
    if (r.top_right > 0) {
        cairo_curve_to(cr, x + w - r.top_right * k, y, x + w, y + r.top_right * k, x + w, y + r.top_right);
    }
    cairo_line_to(cr, x + w, y + h - r.bottom_right);
    if (r.bottom_right > 0) {
        cairo_curve_to(cr, x + w, y + h - r.bottom_right * k, x + w - r.bottom_right * k, y + h,
                       x + w - r.bottom_right, y + h);
    }
    cairo_line_to(cr, x + r.bottom_left, y + h);
    if (r.bottom_left > 0) {
        cairo_curve_to(cr, x + r.bottom_left * k, y + h, x, y + h - r.bottom_left * k, x,
                       y + h - r.bottom_left);
    }
    cairo_line_to(cr, x, y + r.top_left);
    if (r.top_left > 0) cairo_curve_to(cr, x, y + r.top_left * k, x + r.top_left * k, y, x + r.top_left, y);
    cairo_close_path(cr);
}

void set_background(cairo_t* cr, const Background& background, Bounds b) {
    if (auto* solid = std::get_if<Rgba>(&background)) {
        set_color(cr, *solid);
        return;
    }
    const auto& g = std::get<LinearGradient>(background);
    // CSS angles: 0 points up, 90 to the right; the line spans the box's extent along it.
    const double angle = g.angle * std::numbers::pi / 180;
    const double dx = std::sin(angle), dy = -std::cos(angle);
    const double half = (std::fabs(b.size.width * dx) + std::fabs(b.size.height * dy)) / 2;
    const Point c = b.center();
    cairo_pattern_t* pattern =
        cairo_pattern_create_linear(c.x - dx * half, c.y - dy * half, c.x + dx * half, c.y + dy * half);
    cairo_pattern_add_color_stop_rgba(pattern, 0, g.from.r, g.from.g, g.from.b, g.from.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, g.to.r, g.to.g, g.to.b, g.to.a);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

// Nearest whole number, halves upwards, without a call into the maths library.
inline int nearest(float v) {
    const float t = std::clamp(v, -1e9f, 1e9f) + 0.5f;
    const int i = static_cast<int>(t);
    return i - (static_cast<float>(i) > t);
}

int quarter(float v) {
    return nearest(v * 4);
}

// The coverage of a rounded box, or of its border ring, at the box's sub-pixel offset.
const MaskCache::Entry& box_mask(MaskCache& cache, const Quad& q, bool ring, int& left, int& top) {
    const float fx = q.bounds.origin.x - std::floor(q.bounds.origin.x);
    const float fy = q.bounds.origin.y - std::floor(q.bounds.origin.y);
    left = static_cast<int>(std::floor(q.bounds.origin.x));
    top = static_cast<int>(std::floor(q.bounds.origin.y));
    const auto& r = q.radii;
    const auto& w = q.border_widths;
    MaskCache::Key key{{quarter(q.bounds.size.width), quarter(q.bounds.size.height), quarter(fx), quarter(fy),
                        quarter(r.top_left), quarter(r.top_right), quarter(r.bottom_right),
                        quarter(r.bottom_left), ring ? quarter(w.top) + 1 : 0, ring ? quarter(w.right) : 0,
                        ring ? quarter(w.bottom) : 0, ring ? quarter(w.left) : 0}};
    if (const MaskCache::Entry* found = cache.find(key)) return *found;
    const int width = static_cast<int>(std::ceil(q.bounds.size.width + fx));
    const int height = static_cast<int>(std::ceil(q.bounds.size.height + fy));
    cairo_surface_t* mask =
        cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(width, 1), std::max(height, 1));
    cairo_t* m = cairo_create(mask);
    cairo_set_tolerance(m, 0.25);
    Quad local = q;
    local.bounds.origin = {fx, fy};
    if (ring) {
        local.background.reset();
        local.border_color = Rgba{0, 0, 0, 1};
        draw_quad_paths(m, local);
    } else {
        rounded_rect(m, local.bounds, local.radii);
        cairo_set_source_rgba(m, 0, 0, 0, 1);
        cairo_fill(m);
    }
    cairo_destroy(m);
    cairo_surface_flush(mask);
    return cache.insert(key, mask);
}

// Two channels at once: (x & 0x00FF00FF) * m / 255 in each 16-bit half, rounded as pixman does.
inline std::uint32_t mul_pair(std::uint32_t pair, std::uint32_t m) {
    std::uint32_t t = pair * m + 0x00800080;
    return ((t + ((t >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
}

// One premultiplied ARGB pixel scaled by an 8-bit coverage.
inline std::uint32_t scale_pixel(std::uint32_t p, std::uint32_t m) {
    return mul_pair(p & 0x00FF00FF, m) | mul_pair((p >> 8) & 0x00FF00FF, m) << 8;
}

// Source over destination, both premultiplied: no channel can pass 255.
inline std::uint32_t over_pixel(std::uint32_t s, std::uint32_t d) {
    return s + scale_pixel(d, 255 - (s >> 24));
}

// A solid colour at an 8-bit coverage over one pixel.
inline std::uint32_t blend_pixel(std::uint32_t d, std::uint32_t m, std::uint32_t colour) {
    if (m == 0) return d;
    const std::uint32_t s = m == 255 ? colour : scale_pixel(colour, m);
    return m == 255 && (colour >> 24) == 255 ? s : over_pixel(s, d);
}

// A solid colour through an 8-bit mask (none: full coverage) over a row of pixels.
[[gnu::always_inline]] inline void over_span(std::uint32_t* dst, const unsigned char* mask, int count,
                                             std::uint32_t colour) {
    int i = 0;
#if defined(__SSE2__)
    const bool opaque = (colour >> 24) == 255;
    // Four pixels at a time in 16-bit lanes; groups of four with no coverage, or full coverage of an
    // opaque colour, skip the arithmetic. The lanes compute exactly what the single-pixel form does.
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i full = _mm_set1_epi16(0xFF);
    const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    // x * y / 255 rounded: (t + (t >> 8)) >> 8 of t = x * y + 128 is the high half of t * 257.
    const __m128i scale = _mm_set1_epi16(257);
    auto mul_un8 = [&](__m128i x, __m128i y) {
        return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(x, y), half), scale);
    };
    // Two pixels in 16-bit lanes over two destination pixels, each coverage in its pixel's lanes.
    auto blend_pair = [&](__m128i d, __m128i m) {
        const __m128i s = mul_un8(source, m);
        __m128i alpha = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
        alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
        return _mm_add_epi16(s, mul_un8(d, _mm_sub_epi16(full, alpha)));
    };
    auto blend_four = [&](std::uint32_t* at, std::uint32_t coverage) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        __m128i m = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(coverage)), zero);
        m = _mm_unpacklo_epi16(m, m);
        const __m128i low = blend_pair(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(m, m));
        const __m128i high = blend_pair(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(m, m));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_packus_epi16(low, high));
    };
    for (; i + 4 <= count; i += 4) {
        std::uint32_t coverage = 0xFFFFFFFFu;
        if (mask) std::memcpy(&coverage, mask + i, 4);
        if (coverage == 0) continue;
        if (coverage == 0xFFFFFFFFu && opaque) {
            dst[i] = dst[i + 1] = dst[i + 2] = dst[i + 3] = colour;
            continue;
        }
        blend_four(dst + i, coverage);
    }
    // The last one to three pixels as one more group, padded with pixels of no coverage; glyph rows
    // are short, and this is most of them.
    if (const int rest = count - i; rest > 0) {
        alignas(16) std::uint32_t pixels[4] = {0, 0, 0, 0};
        std::uint32_t coverage = 0;
        for (int k = 0; k < rest; ++k) {
            pixels[k] = dst[i + k];
            coverage |= std::uint32_t{mask ? mask[i + k] : 255u} << (8 * k);
        }
        if (coverage == 0) return;
        blend_four(pixels, coverage);
        for (int k = 0; k < rest; ++k) dst[i + k] = pixels[k];
        return;
    }
#endif
    for (; i < count; ++i) dst[i] = blend_pixel(dst[i], mask ? mask[i] : 255, colour);
}

// A colour as a premultiplied 32-bit ARGB pixel.
std::uint32_t premultiplied(Rgba color) {
    const float alpha = std::clamp(color.a, 0.0f, 1.0f);
    const auto channel = [&](float v) {
        return static_cast<std::uint32_t>(std::clamp(v * alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return static_cast<std::uint32_t>(alpha * 255.0f + 0.5f) << 24 | channel(color.r) << 16 |
           channel(color.g) << 8 | channel(color.b);
}

// A colour as cairo gives it to pixman: each channel premultiplied in doubles, to 16 bits, then its top 8.
std::uint32_t cairo_premultiplied(Rgba color) {
    const double alpha = std::clamp<double>(color.a, 0, 1);
    const auto channel = [&](double v) {
        return static_cast<std::uint32_t>(static_cast<std::uint16_t>(v * 65535.0 + 0.5) >> 8);
    };
    const auto premultiplied = [&](float v) { return channel(std::clamp<double>(v, 0, 1) * alpha); };
    return channel(alpha) << 24 | premultiplied(color.r) << 16 | premultiplied(color.g) << 8 |
           premultiplied(color.b);
}

// An opaque colour at a coverage over a row, as cairo blends its spans of one: each channel the colour's and
// the pixel's in proportion, each product rounded from 127 where pixman adds 128, the sum saturated.
void lerp_span(std::uint32_t* dst, const unsigned char* coverage, int count, std::uint32_t colour) {
    const auto times = [](std::uint32_t pair, std::uint32_t m) {
        const std::uint32_t t = (pair & 0x00FF00FF) * m + 0x007F007F;
        return ((t + ((t >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    };
    const auto add = [](std::uint32_t a, std::uint32_t b) {
        std::uint32_t t = a + b;
        t |= 0x01000100 - ((t >> 8) & 0x00FF00FF);
        return t & 0x00FF00FF;
    };
    for (int i = 0; i < count; ++i) {
        const std::uint32_t m = coverage[i], d = dst[i];
        if (m == 0) continue;
        if (m == 255) {
            dst[i] = colour;
            continue;
        }
        const std::uint32_t low = add(times(colour, m), times(d, 255 - m));
        const std::uint32_t high = add(times(colour >> 8, m), times(d >> 8, 255 - m));
        dst[i] = low | high << 8;
    }
}

// Premultiplied pixels over a row of the frame: transparent ones skipped, opaque ones copied.
[[gnu::always_inline]] inline void over_pixels(std::uint32_t* dst, const std::uint32_t* src, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t s = src[i];
        const std::uint32_t a = s >> 24;
        if (a == 0) continue;
        dst[i] = a == 255 ? s : over_pixel(s, dst[i]);
    }
}

// Blends masks straight into the frame while no rounded clip or opacity group is open: cairo's
// general mask path, and even pixman's per-call set-up, cost more than the few pixels of a small box.
struct DirectTarget {
    cairo_surface_t* surface = nullptr;
    std::uint32_t* pixels = nullptr;           // null: not a 32-bit image surface
    int stride = 0;                            // in pixels
    std::vector<std::optional<Bounds>> clips;  // nothing: one cairo must apply (rounded, or within pixels)
    int opacity_groups = 0;

    bool usable() const {
        if (!pixels || opacity_groups > 0) return false;
        for (const auto& c : clips) {
            if (!c) return false;
        }
        return true;
    }
    // The frame within the open clips, in whole pixels.
    void visible_area(int& x1, int& y1, int& x2, int& y2) const {
        x1 = y1 = 0;
        x2 = cairo_image_surface_get_width(surface);
        y2 = cairo_image_surface_get_height(surface);
        for (const auto& c : clips) {
            x1 = std::max(x1, nearest(c->left()));
            y1 = std::max(y1, nearest(c->top()));
            x2 = std::min(x2, nearest(c->right()));
            y2 = std::min(y2, nearest(c->bottom()));
        }
    }
    // The visible part of a box of this size at (left, top).
    bool visible_rect(int left, int top, int width, int height, int& x1, int& y1, int& x2, int& y2) const {
        visible_area(x1, y1, x2, y2);
        x1 = std::max(x1, left);
        y1 = std::max(y1, top);
        x2 = std::min(x2, left + width);
        y2 = std::min(y2, top + height);
        return x2 > x1 && y2 > y1;
    }
    // Only when usable(): a run's glyphs through their cached masks. The frame is flushed and marked
    // once for the run, and the visible area found once, rather than per glyph.
    void blend_glyphs(const TextRun& run, GlyphMasks& masks, const cairo_font_options_t* options) {
        const std::uint32_t colour = premultiplied(run.color);
        if (colour == 0) return;
        int ax1, ay1, ax2, ay2;
        visible_area(ax1, ay1, ax2, ay2);
        if (ax2 <= ax1 || ay2 <= ay1) return;
        cairo_surface_flush(surface);
        for (const Glyph& glyph : *run.glyphs) {
            GlyphMasks::Mask& mask = masks.mask(run.face, run.size, glyph.id, options);
            if (!mask.surface) continue;
            // Cairo puts a glyph's image at the rounded position of its origin.
            const int left = nearest(run.origin.x + glyph.x) - mask.origin_x;
            const int top = nearest(run.origin.y + glyph.y) - mask.origin_y;
            const bool whole =
                left >= ax1 && top >= ay1 && left + mask.width <= ax2 && top + mask.height <= ay2;
            if (whole && blend_tinted(masks, mask, left, top, colour)) continue;
            const int y1 = std::max(ay1, top), y2 = std::min(ay2, top + mask.height);
            for (int y = y1; y < y2; ++y) {
                // Only the part of the row with any coverage: the rest would leave the frame as it is.
                const auto [first, end] = mask.rows[static_cast<std::size_t>(y - top)];
                const int x1 = std::max(ax1, left + first), x2 = std::min(ax2, left + end);
                if (x2 <= x1) continue;
                over_span(pixels + static_cast<std::ptrdiff_t>(y) * stride + x1,
                          mask.data + static_cast<std::ptrdiff_t>(y - top) * mask.stride + (x1 - left),
                          x2 - x1, colour);
            }
        }
        cairo_surface_mark_dirty(surface);
    }
    // A wholly visible glyph, mostly over pixels of one colour (the first it covers): its blend over
    // that colour is made once, and copied wherever the pixel beneath has that colour. The few other
    // pixels, where a neighbouring glyph's edge shares the pixel, are blended one by one.
    // False, with nothing drawn, when the copies are out of room.
    bool blend_tinted(GlyphMasks& masks, GlyphMasks::Mask& mask, int left, int top, std::uint32_t colour) {
        auto frame_row = [&](int y) { return pixels + static_cast<std::ptrdiff_t>(top + y) * stride + left; };
        std::optional<std::uint32_t> background;
        for (int y = 0; y < mask.height && !background; ++y) {
            const auto [first, end] = mask.rows[static_cast<std::size_t>(y)];
            if (first < end) background = frame_row(y)[first];
        }
        if (!background) return true;  // no coverage anywhere
        auto found = std::find_if(mask.tinted.begin(), mask.tinted.end(), [&](const auto& t) {
            return t.colour == colour && t.background == *background;
        });
        if (found == mask.tinted.end()) {
            const std::size_t bytes = static_cast<std::size_t>(mask.width) * mask.height * 4;
            constexpr std::size_t kept = 4;
            // A replaced copy frees as much as its successor takes.
            if (mask.tinted.size() < kept && !masks.take_tinted_bytes(bytes)) return false;
            GlyphMasks::Mask::Tinted tinted{colour, *background, {}};
            tinted.pixels.assign(static_cast<std::size_t>(mask.width) * mask.height, *background);
            for (int y = 0; y < mask.height; ++y) {
                over_span(tinted.pixels.data() + static_cast<std::ptrdiff_t>(y) * mask.width,
                          mask.data + static_cast<std::ptrdiff_t>(y) * mask.stride, mask.width, colour);
            }
            if (mask.tinted.size() < kept) {
                found = mask.tinted.insert(mask.tinted.end(), std::move(tinted));
            } else {
                found = mask.tinted.begin() + static_cast<std::ptrdiff_t>(mask.next_tinted);
                *found = std::move(tinted);
                mask.next_tinted = (mask.next_tinted + 1) % kept;
            }
        }
        const std::uint32_t under = *background;
        for (int y = 0; y < mask.height; ++y) {
            const auto [first, end] = mask.rows[static_cast<std::size_t>(y)];
            const std::uint32_t* source = found->pixels.data() + static_cast<std::ptrdiff_t>(y) * mask.width;
            const unsigned char* coverage = mask.data + static_cast<std::ptrdiff_t>(y) * mask.stride;
            std::uint32_t* row = frame_row(y);
            for (int x = first; x < end; ++x) {
                row[x] = row[x] == under ? source[x] : blend_pixel(row[x], coverage[x], colour);
            }
        }
        return true;
    }
    // Only when usable(): a picture's alpha as the coverage of a colour, one picture pixel to one frame
    // pixel, as cairo masks with a picture at a whole-pixel offset.
    void blend_alpha(const Image& image, int left, int top, Rgba color) {
        const std::uint32_t colour = premultiplied(color);
        int x1, y1, x2, y2;
        if (colour == 0 || !visible_rect(left, top, image.width, image.height, x1, y1, x2, y2)) return;
        cairo_surface_flush(surface);
        coverage.resize(static_cast<std::size_t>(x2 - x1));
        for (int y = y1; y < y2; ++y) {
            const std::uint32_t* source =
                image.pixels.data() + static_cast<std::ptrdiff_t>(y - top) * image.width;
            for (int x = x1; x < x2; ++x)
                coverage[static_cast<std::size_t>(x - x1)] =
                    static_cast<unsigned char>(source[x - left] >> 24);
            over_span(pixels + static_cast<std::ptrdiff_t>(y) * stride + x1, coverage.data(), x2 - x1,
                      colour);
        }
        cairo_surface_mark_dirty(surface);
    }
    std::vector<unsigned char> coverage;  // a picture row's alpha
    // Only when usable(): premultiplied pixels, one to one frame pixel.
    void blend_pixels(const std::uint32_t* source, int width, int height, int left, int top) {
        int x1, y1, x2, y2;
        if (!visible_rect(left, top, width, height, x1, y1, x2, y2)) return;
        cairo_surface_flush(surface);
        for (int y = y1; y < y2; ++y) {
            over_pixels(pixels + static_cast<std::ptrdiff_t>(y) * stride + x1,
                        source + static_cast<std::ptrdiff_t>(y - top) * width + (x1 - left), x2 - x1);
        }
        cairo_surface_mark_dirty(surface);
    }
    // Only when usable().
    void blend_stroke(const LevelStroke& stroke, Rgba color) {
        const std::uint32_t colour = cairo_premultiplied(color);
        const bool opaque = colour >> 24 == 255;
        int x1, y1, x2, y2;
        visible_area(x1, y1, x2, y2);
        std::array<unsigned char, 256> coverage;
        cairo_surface_flush(surface);
        for (int y = y1; y < y2; ++y) {
            std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            for (auto [first, end] : level_stroke_runs(stroke, y)) {
                first = std::max(first, x1);
                end = std::min(end, x2);
                for (int x = first; x < end; x += static_cast<int>(coverage.size())) {
                    const int count = std::min(end - x, static_cast<int>(coverage.size()));
                    for (int i = 0; i < count; ++i) coverage[i] = level_stroke_coverage(stroke, x + i, y);
                    if (opaque)
                        lerp_span(row + x, coverage.data(), count, colour);
                    else
                        over_span(row + x, coverage.data(), count, colour);
                }
            }
        }
        cairo_surface_mark_dirty(surface);
    }
    // Only when usable().
    void blend_tile(const MaskCache::Tile& tile, int left, int top) {
        int x1, y1, x2, y2;
        if (!visible_rect(left, top, tile.width, tile.height, x1, y1, x2, y2)) return;
        cairo_surface_flush(surface);
        for (int y = y1; y < y2; ++y) {
            std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            const std::uint32_t* source =
                tile.pixels.data() + static_cast<std::ptrdiff_t>(y - top) * tile.width;
            // Frame column x reads tile column x - left.
            auto at = [&](int x) { return source + (x - left); };
            const auto [first, end] = tile.opaque[static_cast<std::size_t>(y - top)];
            const int o1 = std::clamp(left + first, x1, x2), o2 = std::clamp(left + end, x1, x2);
            if (o2 <= o1) {
                over_pixels(row + x1, at(x1), x2 - x1);
                continue;
            }
            over_pixels(row + x1, at(x1), o1 - x1);
            std::memcpy(row + o1, at(o1), static_cast<std::size_t>(o2 - o1) * 4);
            over_pixels(row + o2, at(o2), x2 - o2);
        }
        cairo_surface_mark_dirty(surface);
    }
    bool blend(const MaskCache::Entry& mask, int left, int top, Rgba color) {
        if (!usable()) return false;
        int x1, y1, x2, y2;
        if (!visible_rect(left, top, cairo_image_surface_get_width(mask.surface),
                          cairo_image_surface_get_height(mask.surface), x1, y1, x2, y2)) {
            return true;
        }
        const std::uint32_t colour = premultiplied(color);
        if (colour == 0) return true;
        cairo_surface_flush(surface);
        const unsigned char* mask_data = cairo_image_surface_get_data(mask.surface);
        const int mask_stride = cairo_image_surface_get_stride(mask.surface);
        // Inside the uniform middle the mask need not be read: filled, or skipped for a ring.
        const int ix1 = std::clamp(left + mask.inner_x1, x1, x2),
                  ix2 = std::clamp(left + mask.inner_x2, x1, x2);
        const int iy1 = std::clamp(top + mask.inner_y1, y1, y2),
                  iy2 = std::clamp(top + mask.inner_y2, y1, y2);
        const bool opaque = (colour >> 24) == 255;
        for (int y = y1; y < y2; ++y) {
            std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            const unsigned char* mask_row =
                mask_data + static_cast<std::ptrdiff_t>(y - top) * mask_stride - left;
            if (y < iy1 || y >= iy2 || ix2 <= ix1) {
                over_span(row + x1, mask_row + x1, x2 - x1, colour);
                continue;
            }
            over_span(row + x1, mask_row + x1, ix1 - x1, colour);
            if (mask.inner_value == 255) {
                if (opaque) {
                    std::fill(row + ix1, row + ix2, colour);
                } else {
                    over_span(row + ix1, nullptr, ix2 - ix1, colour);
                }
            }
            over_span(row + ix2, mask_row + ix2, x2 - ix2, colour);
        }
        cairo_surface_mark_dirty(surface);
        return true;
    }
};

// Per row of a tile's pixels, the longest run of fully opaque ones, for rows [first, last) of a tile whose
// list of runs is sized already: bands of one tile are found side by side.
void find_opaque_rows(MaskCache::Tile& tile, int first, int last) {
    for (int y = first; y < last; ++y) {
        const std::uint32_t* row = tile.pixels.data() + static_cast<std::ptrdiff_t>(y) * tile.width;
        const int width = tile.width;
        int best_start = 0, best_end = 0;
        for (int x = 0; x < width;) {
            while (x < width && (row[x] >> 24) != 255) ++x;
            const int start = x;
            // Four at a time through a run: their alphas are all 255 only if their AND's is.
            while (x + 4 <= width && ((row[x] & row[x + 1] & row[x + 2] & row[x + 3]) >> 24) == 255) x += 4;
            while (x < width && (row[x] >> 24) == 255) ++x;
            // The first of the longest runs.
            if (x - start > best_end - best_start) {
                best_start = start;
                best_end = x;
            }
        }
        tile.opaque[static_cast<std::size_t>(y)] = {best_start, best_end};
    }
}

void find_opaque_runs(MaskCache::Tile& tile, int first, int last) {
    tile.opaque.resize(static_cast<std::size_t>(tile.height));
    find_opaque_rows(tile, first, last);
}

// Boxes up to this many pixels are composed into tiles; larger ones blend their two masks.
constexpr int max_tile_area = 64 * 1024;

// The background through its mask with the border ring over it, as the two would blend one after
// the other (source over is associative).
const MaskCache::Tile& box_tile(MaskCache& cache, const Quad& q, std::uint32_t background,
                                std::optional<std::uint32_t> border, int& left, int& top) {
    left = static_cast<int>(std::floor(q.bounds.origin.x));
    top = static_cast<int>(std::floor(q.bounds.origin.y));
    MaskCache::TileKey key;
    {
        // The fill mask's key names the geometry; the ring adds the border widths.
        const float fx = q.bounds.origin.x - std::floor(q.bounds.origin.x);
        const float fy = q.bounds.origin.y - std::floor(q.bounds.origin.y);
        const auto& r = q.radii;
        const auto& w = q.border_widths;
        key.values = {quarter(q.bounds.size.width),
                      quarter(q.bounds.size.height),
                      quarter(fx),
                      quarter(fy),
                      quarter(r.top_left),
                      quarter(r.top_right),
                      quarter(r.bottom_right),
                      quarter(r.bottom_left),
                      border ? quarter(w.top) + 1 : 0,
                      border ? quarter(w.right) : 0,
                      border ? quarter(w.bottom) : 0,
                      border ? quarter(w.left) : 0,
                      static_cast<int>(background),
                      static_cast<int>(border.value_or(0))};
    }
    if (const MaskCache::Tile* found = cache.find_tile(key)) return *found;
    const MaskCache::Entry* ring = nullptr;
    if (border) {
        int ring_left = 0, ring_top = 0;
        (void)box_mask(cache, q, false, left, top);
        ring = &box_mask(cache, q, true, ring_left, ring_top);
    }
    // Asked for again after the ring: making the ring may have emptied a full cache, and a fill
    // made then leaves the ring in place.
    const auto& fill = box_mask(cache, q, false, left, top);
    const int width = cairo_image_surface_get_width(fill.surface);
    const int height = cairo_image_surface_get_height(fill.surface);
    MaskCache::Tile tile;
    tile.width = width;
    tile.height = height;
    tile.pixels.resize(static_cast<std::size_t>(width) * height);
    const unsigned char* fill_data = cairo_image_surface_get_data(fill.surface);
    const int fill_stride = cairo_image_surface_get_stride(fill.surface);
    const std::uint32_t border_colour = border.value_or(0);
    const unsigned char* ring_data = ring ? cairo_image_surface_get_data(ring->surface) : nullptr;
    const int ring_stride = ring ? cairo_image_surface_get_stride(ring->surface) : 0;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = tile.pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = scale_pixel(background, fill_data[y * fill_stride + x]);
            if (ring_data) p = over_pixel(scale_pixel(border_colour, ring_data[y * ring_stride + x]), p);
            row[x] = p;
        }
    }
    find_opaque_runs(tile, 0, tile.height);
    return cache.insert_tile(key, std::move(tile));
}

void draw_quad(cairo_t* cr, const Quad& q, MaskCache* cache, DirectTarget& direct) {
    const bool curved = q.radii != Corners<float>{};
    const bool bordered = (q.border_widths.top > 0 || q.border_widths.right > 0 ||
                           q.border_widths.bottom > 0 || q.border_widths.left > 0) &&
                          q.border_color.a > 0;
    if (!cache || q.bounds.size.width > 2048 || q.bounds.size.height > 2048) {
        draw_quad_paths(cr, q);
        return;
    }
    int left = 0, top = 0;
    const Rgba* solid = q.background ? std::get_if<Rgba>(&*q.background) : nullptr;
    if (solid && solid->a >= 1 && (curved || bordered) &&
        q.bounds.size.width * q.bounds.size.height <= max_tile_area && direct.usable()) {
        const std::optional<std::uint32_t> border =
            bordered ? std::optional<std::uint32_t>(premultiplied(q.border_color)) : std::nullopt;
        const auto& tile = box_tile(*cache, q, premultiplied(*solid), border, left, top);
        direct.blend_tile(tile, left, top);
        return;
    }
    if (q.background) {
        if (curved && std::holds_alternative<Rgba>(*q.background)) {
            const auto& mask = box_mask(*cache, q, false, left, top);
            if (!direct.blend(mask, left, top, std::get<Rgba>(*q.background))) {
                set_color(cr, std::get<Rgba>(*q.background));
                cairo_mask_surface(cr, mask.surface, left, top);
            }
        } else {
            rounded_rect(cr, q.bounds, q.radii);
            set_background(cr, *q.background, q.bounds);
            cairo_fill(cr);
        }
    }
    if (bordered) {
        const auto& mask = box_mask(*cache, q, true, left, top);
        if (!direct.blend(mask, left, top, q.border_color)) {
            set_color(cr, q.border_color);
            cairo_mask_surface(cr, mask.surface, left, top);
        }
    }
}

void draw_quad_paths(cairo_t* cr, const Quad& q) {
    if (q.background) {
        rounded_rect(cr, q.bounds, q.radii);
        set_background(cr, *q.background, q.bounds);
        cairo_fill(cr);
    }
    const auto& w = q.border_widths;
    if ((w.top > 0 || w.right > 0 || w.bottom > 0 || w.left > 0) && q.border_color.a > 0) {
        const Corners<float> outer = fit_radii(q.bounds, q.radii);
        const Bounds inner_box{{q.bounds.origin.x + w.left, q.bounds.origin.y + w.top},
                               {std::max(0.0f, q.bounds.size.width - w.left - w.right),
                                std::max(0.0f, q.bounds.size.height - w.top - w.bottom)}};
        const Corners<float> inner{std::max(0.0f, outer.top_left - std::max(w.top, w.left)),
                                   std::max(0.0f, outer.top_right - std::max(w.top, w.right)),
                                   std::max(0.0f, outer.bottom_right - std::max(w.bottom, w.right)),
                                   std::max(0.0f, outer.bottom_left - std::max(w.bottom, w.left))};
        cairo_save(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        rounded_rect(cr, q.bounds, outer);
        if (!inner_box.empty()) rounded_rect(cr, inner_box, inner);
        set_color(cr, q.border_color);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// Three box blurs approximate a gaussian of sigma = blur / 2, as browsers draw box shadows.
void blur_alpha(std::vector<float>& a, int width, int height, float sigma) {
    if (sigma < 0.5f) return;
    const int radius = std::max(1, static_cast<int>(std::lround(sigma * std::sqrt(3.0f))));
    std::vector<float> tmp(a.size());
    auto pass = [&](bool horizontal) {
        const int n = horizontal ? width : height;
        const int lines = horizontal ? height : width;
        for (int line = 0; line < lines; ++line) {
            auto at = [&](int i) -> float& {
                return horizontal ? a[static_cast<std::size_t>(line) * width + i]
                                  : a[static_cast<std::size_t>(i) * width + line];
            };
            auto out = [&](int i) -> float& {
                return horizontal ? tmp[static_cast<std::size_t>(line) * width + i]
                                  : tmp[static_cast<std::size_t>(i) * width + line];
            };
            float sum = 0;
            for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < n) ? at(i) : 0;
            for (int i = 0; i < n; ++i) {
                out(i) = sum / static_cast<float>(2 * radius + 1);
                const int add = i + radius + 1, remove = i - radius;
                if (add < n) sum += at(add);
                if (remove >= 0) sum -= at(remove);
            }
        }
        std::swap(a, tmp);
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

cairo_surface_t* blurred_shadow_mask(Bounds shape, const Corners<float>& radii, float sigma, int left,
                                     int top, int width, int height) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    {
        cairo_t* m = cairo_create(mask);
        cairo_translate(m, -left, -top);
        rounded_rect(m, shape, radii);
        cairo_set_source_rgba(m, 0, 0, 0, 1);
        cairo_fill(m);
        cairo_destroy(m);
    }
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    std::vector<float> alpha(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            alpha[static_cast<std::size_t>(y) * width + x] = data[y * stride + x] / 255.0f;
    }
    blur_alpha(alpha, width, height, sigma);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            data[y * stride + x] = static_cast<unsigned char>(
                std::clamp(alpha[static_cast<std::size_t>(y) * width + x], 0.0f, 1.0f) * 255 + 0.5f);
        }
    }
    cairo_surface_mark_dirty(mask);
    return mask;
}

void draw_shadow(cairo_t* cr, const Shadow& s, MaskCache* cache) {
    const BoxShadow& bs = s.shadow;
    if (bs.color.a <= 0) return;
    Bounds shape{{s.bounds.origin.x - bs.spread + bs.offset.x, s.bounds.origin.y - bs.spread + bs.offset.y},
                 {s.bounds.size.width + 2 * bs.spread, s.bounds.size.height + 2 * bs.spread}};
    if (shape.size.width <= 0 || shape.size.height <= 0) return;
    Corners<float> radii = s.radii;
    for (float* r : {&radii.top_left, &radii.top_right, &radii.bottom_right, &radii.bottom_left}) {
        if (*r > 0) *r = std::max(0.0f, *r + bs.spread);
    }
    cairo_save(cr);
    // Outer shadows never show under the box itself.
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
    rounded_rect(cr, s.bounds, s.radii);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    if (bs.blur <= 0.5f) {
        rounded_rect(cr, shape, radii);
        set_color(cr, bs.color);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    const float sigma = bs.blur / 2;
    const int margin = static_cast<int>(std::ceil(sigma * 3)) + 2;
    const int left = static_cast<int>(std::floor(shape.origin.x)) - margin;
    const int top = static_cast<int>(std::floor(shape.origin.y)) - margin;
    const int width = static_cast<int>(std::ceil(shape.size.width)) + 2 * margin + 2;
    const int height = static_cast<int>(std::ceil(shape.size.height)) + 2 * margin + 2;
    if (width > 8192 || height > 8192) {
        cairo_restore(cr);
        return;
    }
    // The same shadow at the same sub-pixel offset is the same mask: most frames redraw a few.
    const MaskCache::Key key{{quarter(shape.size.width), quarter(shape.size.height),
                              quarter(shape.origin.x - std::floor(shape.origin.x)),
                              quarter(shape.origin.y - std::floor(shape.origin.y)), quarter(radii.top_left),
                              quarter(radii.top_right), quarter(radii.bottom_right),
                              quarter(radii.bottom_left), quarter(bs.blur), width, height, -1}};
    // Only shadows of up to 4 MiB are kept, so the cache stays small whatever the window draws.
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > (std::size_t{1} << 22))
        cache = nullptr;
    const MaskCache::Entry* cached = cache ? cache->find_shadow(key) : nullptr;
    cairo_surface_t* mask =
        cached ? cached->surface : blurred_shadow_mask(shape, radii, sigma, left, top, width, height);
    set_color(cr, bs.color);
    cairo_mask_surface(cr, mask, left, top);
    if (!cached) {
        if (cache) {
            cache->insert_shadow(key, mask);
        } else {
            cairo_surface_destroy(mask);
        }
    }
    cairo_restore(cr);
}

cairo_surface_t* image_surface(const Image& image) {
    return cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data())),
        CAIRO_FORMAT_ARGB32, image.width, image.height, image.width * 4);
}

void draw_path(cairo_t* cr, const PathPrimitive& p) {
    cairo_new_path(cr);
    cairo_move_to(cr, p.points[0].x, p.points[0].y);
    for (std::size_t i = 1; i < p.points.size(); ++i) cairo_line_to(cr, p.points[i].x, p.points[i].y);
    if (p.closed || !p.stroke_width) cairo_close_path(cr);
    set_color(cr, p.color);
    if (p.stroke_width) {
        cairo_set_line_width(cr, *p.stroke_width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_stroke(cr);
    } else {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
    }
}

void paint_image(cairo_t* cr, const Image& image, Bounds b) {
    cairo_surface_t* surface = image_surface(image);
    cairo_save(cr);
    cairo_translate(cr, b.origin.x, b.origin.y);
    cairo_scale(cr, b.size.width / image.width, b.size.height / image.height);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

// The filter reaches a little past the picture's edges when it shrinks it.
constexpr int resample_margin = 2;

// Where a picture's filtered copy goes: its tile's corner on whole pixels, resample_margin before the
// picture's, and the picture's corner within it, in part of a pixel when the picture is placed so.
struct ResamplePlace {
    int left = 0;
    int top = 0;
    Point offset;
    int width = 0;
    int height = 0;
};

ResamplePlace resample_place(Bounds bounds) {
    const float x = std::floor(bounds.origin.x), y = std::floor(bounds.origin.y);
    ResamplePlace place;
    place.left = static_cast<int>(x) - resample_margin;
    place.top = static_cast<int>(y) - resample_margin;
    place.offset = {resample_margin + (bounds.origin.x - x), resample_margin + (bounds.origin.y - y)};
    place.width = static_cast<int>(std::ceil(place.offset.x + bounds.size.width)) + resample_margin;
    place.height = static_cast<int>(std::ceil(place.offset.y + bounds.size.height)) + resample_margin;
    return place;
}

// The filter's taps down and across a picture at these bounds, kept in the cache when there is one.
struct ResampleAxes {
    std::shared_ptr<const ShrinkAxis> rows, columns;
};

ResampleAxes resample_axes(const Image& image, Bounds bounds, MaskCache* cache) {
    const ResamplePlace place = resample_place(bounds);
    const Size size = bounds.size;
    if (cache)
        return {cache->shrink_axis(image.height, size.height, place.offset.y, place.height, false),
                cache->shrink_axis(image.width, size.width, place.offset.x, place.width, true)};
    return {std::make_shared<const ShrinkAxis>(
                shrink_axis(image.height, size.height, place.offset.y, place.height, false)),
            std::make_shared<const ShrinkAxis>(
                shrink_axis(image.width, size.width, place.offset.x, place.width, true))};
}

// What filtering a picture takes from the cache: its axes, a spare buffer and the earlier copy at its
// place, and the copy of what that was drawn again from, when it was dropped lately. For a picture
// repaired from the earlier one, that copy itself, taken out of the cache: the earlier picture is not drawn
// there again.
struct ResampleStart {
    ResampleAxes axes;
    std::vector<std::uint32_t> pixels;
    std::optional<MaskCache::Resampling> before;
    std::optional<MaskCache::Tile> earlier;
    bool earlier_is_before = false;
};

bool repaired_from(const Image& image, const std::shared_ptr<const Image>& before) {
    if (!image.redrawn) return false;
    const std::weak_ptr<const Image>& from = image.redrawn->from;
    return !from.owner_before(before) && !before.owner_before(from);
}

ResampleStart resample_start(const std::shared_ptr<const Image>& image, Bounds bounds, MaskCache& cache) {
    ResampleStart start{
        resample_axes(*image, bounds, &cache), {}, cache.resampled_before(image, bounds), std::nullopt};
    if (start.before && repaired_from(*image, start.before->image)) {
        start.earlier = cache.take_resampled(*start.before);
        start.earlier_is_before = true;
        return start;
    }
    if (start.before) start.earlier = cache.spare_resampled_from(*start.before->image, bounds);
    if (!start.earlier) {
        const ResamplePlace place = resample_place(bounds);
        start.pixels = cache.spare_resampled_pixels(static_cast<std::size_t>(place.width) *
                                                    static_cast<std::size_t>(place.height));
    }
    return start;
}

// What either of two spans of rows or columns, [first, second), holds; an empty one adds none.
std::pair<int, int> span_of_both(std::pair<int, int> a, std::pair<int, int> b) {
    if (a.first >= a.second) return b;
    if (b.first >= b.second) return a;
    return {std::min(a.first, b.first), std::max(a.second, b.second)};
}

// A picture's filtered copy made ready to filter: what can be kept of the earlier copy at its place, and the
// rows, [first, last), and in them the columns, [left, right), to filter again from the picture.
struct Resample {
    ResampleAxes axes;
    MaskCache::Tile tile;
    int first = 0;
    int last = 0;
    int left = 0;
    int right = 0;
};

// The rows of a tile that show, [hidden, shown): those above the canvas's top, under the toolbars, and those
// below the window's foot are out of view.
struct ShownRows {
    int hidden = 0;
    int shown = std::numeric_limits<int>::max();
};

// Rows [first, last) filtered in a tile `height` high of which only `rows` show, with rows above `above` and
// from `stale` down not the picture's already: the rows out of view are left, and marked, for when they
// show. Nothing is filtered ahead of what shows: at the canvas's foot a tile mostly below the window was
// filtered whole after each Return.
void leave_unseen(Resample& out, int height, ShownRows rows, int above, int stale) {
    const int shown = std::clamp(rows.shown, 0, height);
    const int hidden = std::clamp(rows.hidden, 0, shown);
    int from = stale < height ? std::max(stale, shown) : std::numeric_limits<int>::max();
    int until = std::min(above, hidden);
    if (out.first < out.last && out.last > shown) from = std::min(from, std::max(out.first, shown));
    if (out.first < out.last && out.first < hidden) until = std::max(until, std::min(out.last, hidden));
    out.first = std::max(out.first, hidden);
    out.last = std::min(out.last, shown);
    if (out.first >= out.last) out.first = out.last = 0;
    out.tile.stale_from = from;
    out.tile.stale_above = until;
}

// For a picture at these bounds, of whose tile only `shown` rows show. A canvas tile drawn again after an
// edit differs from the one before it at its place in a few rows: the rest of its filtered copy is the
// earlier one's. Reads nothing of the cache but what `start` holds, so several can run at once.
Resample begin_resample(const Image& image, Bounds bounds, ResampleStart start, ShownRows shown = {}) {
    Resample out;
    out.axes = start.axes.rows ? std::move(start.axes) : resample_axes(image, bounds, nullptr);
    const ShrinkAxis &down = *out.axes.rows, &across_axis = *out.axes.columns;
    MaskCache::Tile& tile = out.tile;
    const ResamplePlace place = resample_place(bounds);
    tile.width = place.width;
    tile.height = place.height;
    tile.pixels = std::move(start.pixels);
    const std::optional<MaskCache::Resampling>& before = start.before;
    std::optional<MaskCache::Tile>& earlier = start.earlier;
    if (earlier && (earlier->width != tile.width || earlier->height != tile.height)) earlier.reset();
    // Taken out of the cache, before's copy is `earlier` or none.
    const MaskCache::Tile* before_tile = start.earlier_is_before ? (earlier ? &*earlier : nullptr)
                                         : before                ? before->tile
                                                                 : nullptr;
    if (before_tile && before_tile->width == tile.width && before_tile->height == tile.height &&
        image.pixels.size() == before->image->pixels.size()) {
        std::pair<int, int> rows = differing_rows(image, *before->image);
        std::pair<int, int> columns =
            rows.first < rows.second ? differing_columns(image, *before->image) : std::pair(0, 0);
        // The copy of what `before` was drawn again from differs from `before`'s where it was drawn then.
        if (earlier && !start.earlier_is_before) {
            const Image::Redrawn& then = *before->image->redrawn;
            const std::pair<int, int> then_rows{std::clamp(then.top, 0, image.height),
                                                std::clamp(then.bottom, 0, image.height)};
            if (then_rows.first < then_rows.second)
                columns = span_of_both(
                    columns, {std::clamp(then.left, 0, image.width), std::clamp(then.right, 0, image.width)});
            rows = span_of_both(rows, then_rows);
        }
        std::tie(out.first, out.last) = shrunk_span_reached(down, rows.first, rows.second);
        std::tie(out.left, out.right) = shrunk_span_reached(across_axis, columns.first, columns.second);
        const auto all = shrunk_span_reached(down, 0, image.height);
        const auto across = shrunk_span_reached(across_axis, 0, image.width);
        // Rows the copy starts from left unfiltered, and now in view, are filtered all across.
        const int stale =
            std::min(before_tile->stale_from, earlier ? earlier->stale_from : before_tile->stale_from);
        const int above =
            std::max(before_tile->stale_above, earlier ? earlier->stale_above : before_tile->stale_above);
        if (stale < std::min(shown.shown, tile.height)) {
            std::tie(out.first, out.last) = span_of_both({out.first, out.last}, {stale, tile.height});
            std::tie(out.left, out.right) = across;
        }
        if (above > std::max(shown.hidden, 0)) {
            std::tie(out.first, out.last) = span_of_both({out.first, out.last}, {0, above});
            std::tie(out.left, out.right) = across;
        }
        leave_unseen(out, tile.height, shown, above, stale);
        // Drawn again all over (the lines below a new one move, across the whole tile), nothing of the
        // earlier copy is kept.
        if (out.first > all.first || out.last < all.second || out.left > across.first ||
            out.right < across.second) {
            const int stale_from = tile.stale_from, stale_above = tile.stale_above;
            if (earlier) {
                tile.pixels = std::move(earlier->pixels);
                tile.opaque = std::move(earlier->opaque);
            } else {
                tile.pixels.assign(before_tile->pixels.begin(), before_tile->pixels.end());
                tile.opaque = before_tile->opaque;
            }
            tile.stale_from = stale_from;
            tile.stale_above = stale_above;
            return out;
        }
    }
    if (earlier) tile.pixels = std::move(earlier->pixels);
    // Every row, the margins' too, is filtered: rows and columns the picture does not reach come out clear,
    // so a spare buffer need not be cleared first.
    tile.pixels.resize(static_cast<std::size_t>(tile.width) * static_cast<std::size_t>(tile.height));
    out.first = 0;
    out.last = tile.height;
    out.left = 0;
    out.right = tile.width;
    leave_unseen(out, tile.height, shown, 0, std::numeric_limits<int>::max());
    return out;
}

ShrinkPlan resample_plan(const Resample& work) {
    return shrink_plan(work.axes.rows, work.axes.columns, work.first, work.last, work.left, work.right);
}

MaskCache::Tile resample(const std::shared_ptr<const Image>& image, Bounds bounds, ResampleStart start,
                         ShrinkScratch& scratch) {
    Resample work = begin_resample(*image, bounds, std::move(start));
    shrink_picture_band(*image, resample_plan(work), work.first, work.last, work.tile.pixels, scratch);
    find_opaque_runs(work.tile, work.first, work.last);
    return std::move(work.tile);
}

// A filtered copy composited one to one where cairo draws (under a rounded clip, in a faded group): the
// filter does not run again, as cairo's own would for each frame.
void paint_tile(cairo_t* cr, const MaskCache::Tile& tile, int left, int top) {
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(tile.pixels.data())), CAIRO_FORMAT_ARGB32,
        tile.width, tile.height, tile.width * 4);
    cairo_save(cr);
    cairo_set_source_surface(cr, surface, left, top);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

// Whether a picture is drawn from a filtered copy: shrunk, anywhere within reach. At a place within a pixel
// too: the pages strip's thumbnails sit where the layout puts them, and cairo's filter took 3 ms for a
// strip's worth.
bool drawn_filtered(const ImagePrimitive& p) {
    const Image& image = *p.image;
    const Bounds& b = p.bounds;
    return std::fabs(b.origin.x) < 1e8f && std::fabs(b.origin.y) < 1e8f && b.size.width > 0 &&
           b.size.height > 0 && b.size.width < static_cast<float>(image.width) &&
           b.size.height < static_cast<float>(image.height);
}

void draw_image(cairo_t* cr, const ImagePrimitive& p, MaskCache* cache, DirectTarget& direct) {
    const Image& image = *p.image;
    const Bounds& b = p.bounds;
    const bool whole_place = b.origin.x == std::floor(b.origin.x) && b.origin.y == std::floor(b.origin.y) &&
                             std::fabs(b.origin.x) < 1e8f && std::fabs(b.origin.y) < 1e8f;
    if (image.width > 0 && image.height > 0) {
        // At its own size no filter applies: one picture pixel to one frame pixel.
        if (direct.usable() && whole_place && b.size.width == static_cast<float>(image.width) &&
            b.size.height == static_cast<float>(image.height)) {
            direct.blend_pixels(image.pixels.data(), image.width, image.height, static_cast<int>(b.origin.x),
                                static_cast<int>(b.origin.y));
            return;
        }
        if (cache && drawn_filtered(p)) {
            const ResamplePlace place = resample_place(b);
            const MaskCache::Tile* tile = cache->find_resampled(p.image, b);
            // Rows left unfiltered while out of view are filtered once any of them is to be drawn.
            if (tile && (tile->stale_from < tile->height || tile->stale_above > 0)) {
                double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
                const double shown = std::ceil(y2) - place.top, hidden = std::floor(y1) - place.top;
                if (tile->stale_from < std::min(shown, static_cast<double>(tile->height)) ||
                    tile->stale_above > std::max(hidden, 0.0))
                    tile = nullptr;
            }
            // Past the cache's budget the copy is filtered for this drawing alone: drawn by cairo's filter,
            // a part of it would not come out as the whole does.
            std::optional<MaskCache::Tile> alone;
            if (!tile && cache->insert_resampled(p.image, b,
                                                 resample(p.image, b, resample_start(p.image, b, *cache),
                                                          cache->shrink_scratch())))
                tile = cache->find_resampled(p.image, b);
            if (!tile) tile = &alone.emplace(resample(p.image, b, {}, cache->shrink_scratch()));
            if (direct.usable())
                direct.blend_tile(*tile, place.left, place.top);
            else
                paint_tile(cr, *tile, place.left, place.top);
            return;
        }
    }
    paint_image(cr, image, b);
}

void draw_mask(cairo_t* cr, const MonochromePicture& p, DirectTarget& direct) {
    // An icon drawn at its own size at a whole-pixel place needs no scaling, so no filter.
    const Bounds& b = p.bounds;
    if (direct.usable() && b.size.width == static_cast<float>(p.mask->width) &&
        b.size.height == static_cast<float>(p.mask->height) && b.origin.x == std::floor(b.origin.x) &&
        b.origin.y == std::floor(b.origin.y) && std::fabs(b.origin.x) < 1e8f &&
        std::fabs(b.origin.y) < 1e8f) {
        direct.blend_alpha(*p.mask, static_cast<int>(b.origin.x), static_cast<int>(b.origin.y), p.color);
        return;
    }
    cairo_surface_t* surface = image_surface(*p.mask);
    cairo_save(cr);
    cairo_translate(cr, p.bounds.origin.x, p.bounds.origin.y);
    cairo_scale(cr, p.bounds.size.width / p.mask->width, p.bounds.size.height / p.mask->height);
    set_color(cr, p.color);
    cairo_mask_surface(cr, surface, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

void draw_text(cairo_t* cr, const TextRun& run, MaskCache* cache, DirectTarget& direct,
               const cairo_font_options_t* options) {
    if (!run.face || !run.glyphs || run.glyphs->empty()) return;
    if (cache && direct.usable() && cache->glyphs().monochrome(run.face, run.size, options)) {
        direct.blend_glyphs(run, cache->glyphs(), options);
        return;
    }
    const std::vector<Glyph>& source = *run.glyphs;
    std::vector<cairo_glyph_t> glyphs(source.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        glyphs[i] = {source[i].id, run.origin.x + source[i].x, run.origin.y + source[i].y};
    }
    cairo_set_font_face(cr, run.face->cairo_face());
    cairo_set_font_size(cr, run.size);
    set_color(cr, run.color);
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
}

// The largest row-band of uniform pixels around the mask's centre: a box's opaque middle or a
// border ring's empty one.
void uniform_inside(cairo_surface_t* mask, MaskCache::Entry& entry) {
    const int width = cairo_image_surface_get_width(mask), height = cairo_image_surface_get_height(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    const unsigned char* data = cairo_image_surface_get_data(mask);
    const int cx = width / 2, cy = height / 2;
    const unsigned char value = data[cy * stride + cx];
    if (value != 0 && value != 255) return;
    int x1 = cx, x2 = cx + 1;
    while (x1 > 0 && data[cy * stride + x1 - 1] == value) --x1;
    while (x2 < width && data[cy * stride + x2] == value) ++x2;
    auto uniform_row = [&](int y) {
        for (int x = x1; x < x2; ++x) {
            if (data[y * stride + x] != value) return false;
        }
        return true;
    };
    int y1 = cy, y2 = cy + 1;
    while (y1 > 0 && uniform_row(y1 - 1)) --y1;
    while (y2 < height && uniform_row(y2)) ++y2;
    entry.inner_x1 = x1;
    entry.inner_y1 = y1;
    entry.inner_x2 = x2;
    entry.inner_y2 = y2;
    entry.inner_value = value;
}

}  // namespace

const MaskCache::Tile* MaskCache::find_tile(const TileKey& key) {
    auto it = tiles_.find(key);
    return it == tiles_.end() ? nullptr : &it->second;
}

const MaskCache::Tile& MaskCache::insert_tile(const TileKey& key, Tile tile) {
    // Bounded like the masks: past a few megabytes it starts again.
    const std::size_t bytes = tile.pixels.size() * 4 + tile.opaque.size() * sizeof(tile.opaque[0]);
    if (tile_bytes_ + bytes > (16u << 20)) {
        tiles_.clear();
        tile_bytes_ = 0;
    }
    tile_bytes_ += bytes;
    return tiles_[key] = std::move(tile);
}

const MaskCache::Tile* MaskCache::find_resampled(const std::shared_ptr<const Image>& image, Bounds bounds) {
    const Tile* found = nullptr;
    for (Resampled& r : resampled_) {
        // A live picture is the one it was made from; an address alone may have been reused.
        // Sizes a pixel apart are the same place snapped otherwise; others (a zoom's) go. Owners are
        // compared before the picture is locked: a frame asks for each of its pictures, and locking every
        // copy's picture for each took and gave back an atomic count.
        if (std::fabs(r.bounds.size.width - bounds.size.width) > 1.0f ||
            std::fabs(r.bounds.size.height - bounds.size.height) > 1.0f || r.image.owner_before(image) ||
            image.owner_before(r.image) || r.image.lock() != image)
            continue;
        r.used = true;
        if (!found && r.bounds.size == bounds.size) {
            r.bounds.origin = bounds.origin;
            found = &r.tile;
        }
    }
    return found;
}

std::optional<MaskCache::Resampling> MaskCache::resampled_before(const std::shared_ptr<const Image>& image,
                                                                 Bounds bounds) {
    for (const Resampled& r : resampled_) {
        if (r.bounds != bounds) continue;
        std::shared_ptr<const Image> before = r.image.lock();
        if (before && before != image && before->width == image->width && before->height == image->height)
            return Resampling{std::move(before), &r.tile};
    }
    return std::nullopt;
}

MaskCache::Tile MaskCache::take_resampled(const Resampling& before) {
    for (Resampled& r : resampled_) {
        if (&r.tile != before.tile) continue;
        // Left in place, emptied, until the frame's end: other pictures' starts point into the list.
        Tile taken = std::move(r.tile);
        r.tile = {};
        r.image.reset();
        return taken;
    }
    return {};
}

bool MaskCache::insert_resampled(const std::shared_ptr<const Image>& image, Bounds bounds, Tile tile) {
    // A frame's worth of a large window's canvas; past it the rest is filtered each frame.
    constexpr std::size_t budget = std::size_t{48} << 20;
    std::size_t bytes = tile.pixels.size() * 4;
    Resampled* same = nullptr;  // a copy of the picture at these bounds with rows left unfiltered
    for (Resampled& r : resampled_) {
        if (r.bounds == bounds && !r.image.owner_before(image) && !image.owner_before(r.image) &&
            r.image.lock() == image) {
            same = &r;
            continue;
        }
        bytes += r.tile.pixels.size() * 4;
    }
    if (bytes > budget) return false;
    if (same) {
        same->tile = std::move(tile);
        same->used = true;
        return true;
    }
    resampled_.push_back({image, bounds, std::move(tile)});
    return true;
}

namespace {

// Large copies (the canvas's tiles, 1) and small ones (the pages strip's thumbnails, 0) are spared apart:
// an edit drops a few of each, and the small ones pushed out the large, which the allocator maps afresh
// and which fault in page by page when filled, some 0.35 ms for each tile's copy.
std::size_t spare_kind(std::size_t pixels) {
    constexpr std::size_t large = 32 * 1024;
    return pixels >= large ? 1 : 0;
}

}  // namespace

void MaskCache::drop_unused_resampled() {
    // The latest dropped are kept before older ones: the tiles a next edit draws again start from them.
    // At least as many of a size as are shown: an edit that moves every line in view drops each tile's
    // copy, and the next one filters them all again.
    std::array<std::size_t, 2> shown{};
    for (const Resampled& r : resampled_)
        if (r.used) ++shown[spare_kind(r.tile.pixels.size())];
    const std::array<std::size_t, 2> most_spares{std::max<std::size_t>(4, shown[0]),
                                                 std::max<std::size_t>(4, shown[1])};
    std::erase_if(resampled_, [&](Resampled& r) {
        if (r.used) return false;
        if (r.tile.pixels.empty()) return true;  // taken
        const std::size_t kind = spare_kind(r.tile.pixels.size());
        std::vector<Resampled>& spares = spares_[kind];
        while (spares.size() >= most_spares[kind]) spares.erase(spares.begin());
        spares.push_back(std::move(r));
        return true;
    });
    for (Resampled& r : resampled_) r.used = false;
}

std::vector<MaskCache::Resampled>& MaskCache::spares_for(std::size_t pixels) {
    return spares_[spare_kind(pixels)];
}

std::vector<std::uint32_t> MaskCache::spare_resampled_pixels(std::size_t pixels) {
    std::vector<Resampled>& spares = spares_for(pixels);
    if (spares.empty()) return {};
    // The oldest: the latest are likelier to be asked for by what they were filtered from.
    std::vector<std::uint32_t> out = std::move(spares.front().tile.pixels);
    spares.erase(spares.begin());
    return out;
}

std::optional<MaskCache::Tile> MaskCache::spare_resampled_from(const Image& before, Bounds bounds) {
    if (!before.redrawn) return std::nullopt;
    const std::weak_ptr<const Image>& from = before.redrawn->from;
    for (std::vector<Resampled>& spares : spares_) {
        for (auto it = spares.rbegin(); it != spares.rend(); ++it) {
            if (it->bounds != bounds || it->image.owner_before(from) || from.owner_before(it->image))
                continue;
            Tile tile = std::move(it->tile);
            spares.erase(std::next(it).base());
            return tile;
        }
    }
    return std::nullopt;
}

std::shared_ptr<const ShrinkAxis> MaskCache::shrink_axis(int source, float drawn, float offset, int count,
                                                         bool across) {
    ++axis_uses_;
    for (KeptAxis& kept : axes_) {
        if (kept.source == source && kept.drawn == drawn && kept.offset == offset && kept.count == count &&
            kept.across == across) {
            kept.used = axis_uses_;
            return kept.axis;
        }
    }
    // More than a window's tiles and thumbnails need at once; past it the one used longest ago goes.
    constexpr std::size_t kept_axes = 64;
    auto axis = std::make_shared<const ShrinkAxis>(gui::shrink_axis(source, drawn, offset, count, across));
    KeptAxis made{source, drawn, offset, count, across, std::move(axis), axis_uses_};
    if (axes_.size() < kept_axes) return axes_.emplace_back(std::move(made)).axis;
    auto oldest = std::ranges::min_element(axes_, {}, &KeptAxis::used);
    *oldest = std::move(made);
    return oldest->axis;
}

MaskCache::MaskCache() : glyphs_(std::make_unique<GlyphMasks>()) {}

MaskCache::~MaskCache() {
    for (auto& [key, entry] : masks_) cairo_surface_destroy(entry.surface);
    for (auto& [key, entry] : shadows_) cairo_surface_destroy(entry.surface);
}

const MaskCache::Entry* MaskCache::find(const Key& key) {
    auto it = masks_.find(key);
    return it == masks_.end() ? nullptr : &it->second;
}

const MaskCache::Entry* MaskCache::find_shadow(const Key& key) {
    auto it = shadows_.find(key);
    return it == shadows_.end() ? nullptr : &it->second;
}

const MaskCache::Entry& MaskCache::insert_shadow(const Key& key, cairo_surface_t* mask) {
    if (shadows_.size() >= 32) {
        for (auto& [k, entry] : shadows_) cairo_surface_destroy(entry.surface);
        shadows_.clear();
    }
    return shadows_[key] = Entry{mask};
}

const MaskCache::Entry& MaskCache::insert(const Key& key, cairo_surface_t* mask) {
    // A bounded cache: when full it starts again rather than grow with every size ever drawn.
    if (masks_.size() >= 2048) {
        for (auto& [k, entry] : masks_) cairo_surface_destroy(entry.surface);
        masks_.clear();
    }
    Entry entry{mask};
    uniform_inside(mask, entry);
    return masks_[key] = entry;
}

namespace {

// Whether the scene starts with an opaque box over every pixel, which makes clearing the frame a wasted pass.
bool covered_by_first_box(const Scene& scene, cairo_surface_t* target) {
    if (scene.primitives.empty()) return false;
    const Quad* q = std::get_if<Quad>(&scene.primitives.front());
    if (!q || !q->background || q->radii != Corners<float>{}) return false;
    const Rgba* solid = std::get_if<Rgba>(&*q->background);
    const Bounds& b = q->bounds;
    return solid && solid->a >= 1 && b.origin.x <= 0 && b.origin.y <= 0 &&
           b.origin.x == std::floor(b.origin.x) && b.origin.y == std::floor(b.origin.y) &&
           b.right() >= static_cast<float>(cairo_image_surface_get_width(target)) &&
           b.bottom() >= static_cast<float>(cairo_image_surface_get_height(target));
}

// The last opaque box over all of `region` with no clip open around it that cuts into the region and no fade:
// whatever is painted there before it is hidden, so a pass over the region can start from it.
std::optional<std::size_t> last_cover(const Scene& scene, PixelRect region) {
    const auto holds_region = [&](const Bounds& b) {
        return b.left() <= static_cast<float>(region.x1) && b.top() <= static_cast<float>(region.y1) &&
               b.right() >= static_cast<float>(region.x2) && b.bottom() >= static_cast<float>(region.y2);
    };
    std::optional<std::size_t> found;
    std::vector<bool> cutting;  // for each open clip
    int cuts = 0, groups = 0;
    for (std::size_t i = 0; i < scene.primitives.size(); ++i) {
        const Primitive& p = scene.primitives[i];
        if (const auto* clip = std::get_if<PushClip>(&p)) {
            cutting.push_back(clip->radii != Corners<float>{} || !holds_region(clip->bounds));
            cuts += cutting.back();
        } else if (std::holds_alternative<PopClip>(p)) {
            if (cutting.empty()) continue;
            cuts -= cutting.back();
            cutting.pop_back();
        } else if (std::holds_alternative<PushOpacity>(p)) {
            ++groups;
        } else if (std::holds_alternative<PopOpacity>(p)) {
            groups = std::max(groups - 1, 0);
        } else if (const auto* q = std::get_if<Quad>(&p); q && cuts == 0 && groups == 0) {
            const Rgba* solid = q->background ? std::get_if<Rgba>(&*q->background) : nullptr;
            const auto& w = q->border_widths;
            const bool bordered =
                (w.top > 0 || w.right > 0 || w.bottom > 0 || w.left > 0) && q->border_color.a > 0;
            if (solid && solid->a >= 1 && q->radii == Corners<float>{} && !bordered &&
                holds_region(q->bounds))
                found = i;
        }
    }
    return found;
}

// Whether the primitive at `index`, before the box that covers the region, is left undrawn: all but clips,
// which are opened and closed to stay balanced. A fade is passed over whole.
bool hidden_under_cover(const Scene& scene, std::size_t& index) {
    const Primitive& p = scene.primitives[index];
    if (std::holds_alternative<PushOpacity>(p)) {
        index = group_end(scene, index);
        return true;
    }
    return !std::holds_alternative<PushClip>(p) && !std::holds_alternative<PopClip>(p);
}

}  // namespace

cairo_font_options_t* create_frame_font_options() {
    cairo_font_options_t* options = cairo_font_options_create();
    // Grey-scale antialiasing without hinting keeps glyphs identical on every machine.
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    return options;
}

namespace {

// One pass over the scene; with a region, only within it, skipping the items that lie outside.
void draw_scene(const Scene& scene, cairo_surface_t* target, Rgba clear_color, MaskCache* masks,
                const std::vector<SceneItem>* items, std::optional<PixelRect> region) {
    cairo_t* cr = cairo_create(target);
    DirectTarget direct;
    if (region) {
        cairo_rectangle(cr, region->x1, region->y1, region->x2 - region->x1, region->y2 - region->y1);
        cairo_clip(cr);
        direct.clips.push_back(Bounds{
            {static_cast<float>(region->x1), static_cast<float>(region->y1)},
            {static_cast<float>(region->x2 - region->x1), static_cast<float>(region->y2 - region->y1)}});
    }
    const std::optional<std::size_t> cover = region ? last_cover(scene, *region) : std::nullopt;
    if (!cover && !covered_by_first_box(scene, target)) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        set_color(cr, clear_color);
        cairo_paint(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_font_options_t* options = create_frame_font_options();
    cairo_set_font_options(cr, options);
    // A quarter of a pixel is finer than the eye sees at 1x and flattens curves in fewer pieces.
    cairo_set_tolerance(cr, 0.25);
    std::vector<float> opacities;
    direct.surface = target;
    if (cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32) {
        direct.pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target));
        direct.stride = cairo_image_surface_get_stride(target) / 4;
    }
    std::size_t next_item = 0;
    for (std::size_t index = 0; index < scene.primitives.size(); ++index) {
        if (items && next_item < items->size() && (*items)[next_item].first == index) {
            const SceneItem& item = (*items)[next_item++];
            if (intersect(item.extent, *region).empty()) {
                // Kept for the frames that draw it again.
                if (const auto* image = std::get_if<ImagePrimitive>(&scene.primitives[index]); image && masks)
                    masks->find_resampled(image->image, image->bounds);
                index = item.last;
                continue;
            }
        }
        if (cover && index < *cover && hidden_under_cover(scene, index)) continue;
        std::visit(
            [&](const auto& p) {
                using P = std::decay_t<decltype(p)>;
                if constexpr (std::is_same_v<P, Quad>) {
                    draw_quad(cr, p, masks, direct);
                } else if constexpr (std::is_same_v<P, Shadow>) {
                    draw_shadow(cr, p, masks);
                } else if constexpr (std::is_same_v<P, TextRun>) {
                    draw_text(cr, p, masks, direct, options);
                } else if constexpr (std::is_same_v<P, Underline>) {
                    cairo_rectangle(cr, p.origin.x, p.origin.y, p.width, p.thickness);
                    set_color(cr, p.color);
                    cairo_fill(cr);
                } else if constexpr (std::is_same_v<P, ImagePrimitive>) {
                    draw_image(cr, p, masks, direct);
                } else if constexpr (std::is_same_v<P, MonochromePicture>) {
                    draw_mask(cr, p, direct);
                } else if constexpr (std::is_same_v<P, PathPrimitive>) {
                    const auto stroke = masks && direct.usable() ? level_stroke(p) : std::nullopt;
                    if (stroke)
                        direct.blend_stroke(*stroke, p.color);
                    else
                        draw_path(cr, p);
                } else if constexpr (std::is_same_v<P, PushClip>) {
                    cairo_save(cr);
                    rounded_rect(cr, p.bounds, p.radii);
                    cairo_clip(cr);
                    // Direct blending clips to whole pixels; a clip edge within a pixel is left to
                    // cairo, which covers that pixel partly.
                    const auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1.0f / 64; };
                    const Bounds& b = p.bounds;
                    const bool direct_clip = p.radii == Corners<float>{} && whole(b.left()) &&
                                             whole(b.top()) && whole(b.right()) && whole(b.bottom());
                    direct.clips.push_back(direct_clip ? std::optional<Bounds>(b) : std::nullopt);
                } else if constexpr (std::is_same_v<P, PopClip>) {
                    cairo_restore(cr);
                    if (!direct.clips.empty()) direct.clips.pop_back();
                } else if constexpr (std::is_same_v<P, PushOpacity>) {
                    // Cairo paints nothing at an alpha this small: the group need not be drawn.
                    if (!(p.opacity > 255.0 / 65535.0)) {
                        index = group_end(scene, index);
                        return;
                    }
                    // A group is a surface of the clip's size, cleared and then composited whole:
                    // bounded to what it holds, a small faded control no longer costs two passes
                    // over the frame.
                    const auto extent = masks ? group_extent(scene, index, masks->glyphs(), options)
                                              : std::optional<PixelRect>();
                    if (extent && extent->empty()) {
                        index = group_end(scene, index);
                        return;
                    }
                    cairo_save(cr);
                    if (extent) {
                        cairo_rectangle(cr, extent->x1, extent->y1, extent->x2 - extent->x1,
                                        extent->y2 - extent->y1);
                        cairo_clip(cr);
                    }
                    cairo_push_group(cr);
                    opacities.push_back(p.opacity);
                    ++direct.opacity_groups;
                } else if constexpr (std::is_same_v<P, PopOpacity>) {
                    if (opacities.empty()) return;
                    cairo_pop_group_to_source(cr);
                    cairo_paint_with_alpha(cr, opacities.back());
                    cairo_restore(cr);
                    opacities.pop_back();
                    --direct.opacity_groups;
                }
            },
            scene.primitives[index]);
    }
    cairo_destroy(cr);
    cairo_font_options_destroy(options);
    cairo_surface_flush(target);
}

}  // namespace

namespace {

// The shrunk pictures a frame's damage reaches that have no filtered copy yet, filtered side by side: after
// an edit moved every line below it, each canvas tile in view is new, and filtering them one by one was
// most of the frame.
void filter_pictures_together(const Scene& scene, const std::vector<SceneItem>& items,
                              const std::vector<PixelRect>& rects, MaskCache& masks) {
    struct Job {
        const ImagePrimitive* picture;
        ShownRows shown;  // the copy's rows within the picture's clips
        ResampleStart start;
        Resample work;
        ShrinkPlan plan;
    };
    std::vector<Job> jobs;
    for (const SceneItem& item : items) {
        if (!item.image || item.first >= scene.primitives.size()) continue;
        const auto* picture = std::get_if<ImagePrimitive>(&scene.primitives[item.first]);
        if (!picture || !picture->image || !drawn_filtered(*picture)) continue;
        if (std::none_of(rects.begin(), rects.end(),
                         [&](const PixelRect& r) { return !intersect(r, item.extent).empty(); }))
            continue;
        const int top = resample_place(picture->bounds).top;
        const ShownRows shown{item.extent.y1 - top, item.extent.y2 - top};
        const MaskCache::Tile* tile = masks.find_resampled(picture->image, picture->bounds);
        if (tile && tile->stale_from >= std::min(shown.shown, tile->height) &&
            tile->stale_above <= std::max(shown.hidden, 0))
            continue;
        jobs.push_back({picture, shown, {}, {}, {}});
    }
    if (jobs.size() < 2) return;
    for (Job& job : jobs) job.start = resample_start(job.picture->image, job.picture->bounds, masks);
    const std::span<ShrinkScratch> scratches =
        masks.band_scratches(static_cast<std::size_t>(tbb::this_task_arena::max_concurrency()));
    // Isolated: while it waits, this thread takes no other work, such as a canvas tile's.
    tbb::this_task_arena::isolate([&] {
        tbb::parallel_for(std::size_t{0}, jobs.size(), [&](std::size_t i) {
            Job& job = jobs[i];
            const Image& image = *job.picture->image;
            const Bounds& bounds = job.picture->bounds;
            job.work = begin_resample(image, bounds, std::move(job.start), job.shown);
            if (job.work.first < job.work.last) job.plan = resample_plan(job.work);
        });
        // Bands of rows, not whole pictures, side by side: a few tiles drawn again would leave most
        // cores idle.
        constexpr int band = 48;
        std::vector<std::pair<std::size_t, int>> bands;
        for (std::size_t i = 0; i < jobs.size(); ++i)
            for (int y = jobs[i].work.first; y < jobs[i].work.last; y += band) bands.emplace_back(i, y);
        for (Job& job : jobs) job.work.tile.opaque.resize(static_cast<std::size_t>(job.work.tile.height));
        tbb::parallel_for(std::size_t{0}, bands.size(), [&](std::size_t b) {
            Job& job = jobs[bands[b].first];
            const int first = bands[b].second;
            const int last = std::min(first + band, job.work.last);
            const int slot = tbb::this_task_arena::current_thread_index();
            ShrinkScratch own;
            ShrinkScratch& scratch =
                slot >= 0 && std::size_t(slot) < scratches.size() ? scratches[slot] : own;
            shrink_picture_band(*job.picture->image, job.plan, first, last, job.work.tile.pixels, scratch);
            find_opaque_rows(job.work.tile, first, last);
        });
    });
    for (Job& job : jobs)
        (void)masks.insert_resampled(job.picture->image, job.picture->bounds, std::move(job.work.tile));
}

}  // namespace

void rasterize(const Scene& scene, cairo_surface_t* target, Rgba clear_color, MaskCache* masks) {
    draw_scene(scene, target, clear_color, masks, nullptr, std::nullopt);
    if (masks) masks->drop_unused_resampled();
}

void rasterize_region(const Scene& scene, const std::vector<SceneItem>& items,
                      const std::vector<PixelRect>& rects, cairo_surface_t* target, Rgba clear_color,
                      MaskCache* masks) {
    if (masks) filter_pictures_together(scene, items, rects, *masks);
    for (const PixelRect& rect : rects) {
        if (!rect.empty()) draw_scene(scene, target, clear_color, masks, &items, rect);
    }
    if (!masks) return;
    // Pictures outside the damage are still on screen: their filtered copies are kept for when a later
    // frame's damage reaches them.
    for (const Primitive& primitive : scene.primitives)
        if (const auto* picture = std::get_if<ImagePrimitive>(&primitive); picture && picture->image)
            (void)masks->find_resampled(picture->image, picture->bounds);
    masks->drop_unused_resampled();
}

}  // namespace gui
