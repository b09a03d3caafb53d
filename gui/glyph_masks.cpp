#include "gui/glyph_masks.hpp"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "gui/drawing_font.hpp"

namespace gui {

namespace {

// A bounded cache: past this many glyphs it starts again.
constexpr std::size_t max_glyphs = 8192;
constexpr std::size_t max_tinted_bytes = std::size_t{8} << 20;

int size_key(float size) {
    return static_cast<int>(std::lround(size * 64));
}

}  // namespace

GlyphMasks::~GlyphMasks() {
    clear();
}

void GlyphMasks::clear() {
    for (auto& [key, mask] : masks_) {
        if (mask.surface) cairo_surface_destroy(mask.surface);
    }
    masks_.clear();
    tinted_bytes_ = 0;
    for (auto& [key, font] : fonts_) cairo_scaled_font_destroy(font.scaled);
    fonts_.clear();
}

GlyphMasks::Font& GlyphMasks::font(const std::shared_ptr<const DrawingFont>& face, float size,
                                   const cairo_font_options_t* options) {
    const auto key = std::make_pair(face.get(), size_key(size));
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    cairo_matrix_t font_matrix, identity;
    cairo_matrix_init_scale(&font_matrix, size, size);
    cairo_matrix_init_identity(&identity);
    Font font;
    font.face = face;
    font.scaled = cairo_scaled_font_create(face->cairo_face(), &font_matrix, &identity, options);
    if (cairo_scaled_font_status(font.scaled) != CAIRO_STATUS_SUCCESS) {
        font.monochrome = false;
    } else if (FT_Face ft = cairo_ft_scaled_font_lock_face(font.scaled)) {
        font.monochrome = !FT_HAS_COLOR(ft);
        cairo_ft_scaled_font_unlock_face(font.scaled);
    } else {
        font.monochrome = false;
    }
    return fonts_.emplace(key, std::move(font)).first->second;
}

bool GlyphMasks::take_tinted_bytes(std::size_t bytes) {
    if (tinted_bytes_ + bytes > max_tinted_bytes) return false;
    tinted_bytes_ += bytes;
    return true;
}

bool GlyphMasks::monochrome(const std::shared_ptr<const DrawingFont>& face, float size,
                            const cairo_font_options_t* options) {
    return font(face, size, options).monochrome;
}

GlyphMasks::Mask& GlyphMasks::mask(const std::shared_ptr<const DrawingFont>& face, float size,
                                   std::uint32_t glyph, const cairo_font_options_t* options) {
    const Key key{face.get(), size_key(size), glyph};
    if (auto it = masks_.find(key); it != masks_.end()) return it->second;
    if (masks_.size() >= max_glyphs) clear();
    cairo_scaled_font_t* scaled = font(face, size, options).scaled;
    cairo_glyph_t one{glyph, 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(scaled, &one, 1, &extents);
    Mask mask;
    if (extents.width > 0 && extents.height > 0) {
        // A pixel of room on every side for the antialiased edge.
        mask.origin_x = 1 - static_cast<int>(std::floor(extents.x_bearing));
        mask.origin_y = 1 - static_cast<int>(std::floor(extents.y_bearing));
        const int width = static_cast<int>(std::ceil(extents.x_bearing + extents.width)) + mask.origin_x + 1;
        const int height =
            static_cast<int>(std::ceil(extents.y_bearing + extents.height)) + mask.origin_y + 1;
        mask.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(width, 1), std::max(height, 1));
        cairo_t* cr = cairo_create(mask.surface);
        cairo_set_scaled_font(cr, scaled);
        one.x = mask.origin_x;
        one.y = mask.origin_y;
        cairo_show_glyphs(cr, &one, 1);
        cairo_destroy(cr);
        cairo_surface_flush(mask.surface);
        mask.data = cairo_image_surface_get_data(mask.surface);
        mask.width = cairo_image_surface_get_width(mask.surface);
        mask.height = cairo_image_surface_get_height(mask.surface);
        mask.stride = cairo_image_surface_get_stride(mask.surface);
        mask.rows.resize(static_cast<std::size_t>(mask.height));
        for (int y = 0; y < mask.height; ++y) {
            const unsigned char* row = mask.data + static_cast<std::ptrdiff_t>(y) * mask.stride;
            int first = 0, end = mask.width;
            while (first < end && row[first] == 0) ++first;
            while (end > first && row[end - 1] == 0) --end;
            mask.rows[static_cast<std::size_t>(y)] = {first, end};
        }
    }
    return masks_.emplace(key, mask).first->second;
}

}  // namespace gui
