#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <memory>

#include "layout/scene/mask_batch.hpp"

namespace layout::scene {
namespace {

// A mask of `w` × `h` pixels whose coverage rises across it, placed at (dx, dy) from its origin.
SharedGlyphMask ramp(int w, int h, int dx, int dy) {
    GlyphMask mask;
    mask.width = w;
    mask.height = h;
    mask.stride = w;
    mask.x = dx;
    mask.y = dy;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) mask.coverage.push_back(static_cast<std::uint8_t>((x * 255) / (w - 1)));
    return std::make_shared<const GlyphMask>(std::move(mask));
}

struct Picture {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 32);
    cairo_t* cr = cairo_create(surface);
    Picture() {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.8, 0.1, 0.2);
    }
    ~Picture() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    int largest_difference(Picture& other) {
        cairo_surface_flush(surface);
        cairo_surface_flush(other.surface);
        const unsigned char* a = cairo_image_surface_get_data(surface);
        const unsigned char* b = cairo_image_surface_get_data(other.surface);
        int most = 0;
        for (int i = 0; i < cairo_image_surface_get_stride(surface) * 32; ++i)
            most = std::max(most, std::abs(int(a[i]) - int(b[i])));
        return most;
    }
};

struct At {
    SharedGlyphMask mask;
    std::int64_t x, y;
};

// One by one, as each glyph was painted before batches.
void paint_each(cairo_t* cr, const std::vector<At>& masks) {
    for (const At& at : masks) {
        cairo_surface_t* s = cairo_image_surface_create_for_data(
            const_cast<unsigned char*>(at.mask->coverage.data()), CAIRO_FORMAT_A8, at.mask->width,
            at.mask->height, at.mask->stride);
        cairo_mask_surface(cr, s, double(at.x + at.mask->x), double(at.y + at.mask->y));
        cairo_surface_destroy(s);
    }
}

TEST(MaskBatch, PaintsAsMaskAfterMask) {
    const std::vector<At> apart{{ramp(8, 10, 0, -8), 4, 12}, {ramp(8, 10, 1, -9), 20, 14}};
    const std::vector<At> overlapping{{ramp(12, 10, 0, -8), 4, 12}, {ramp(12, 10, 0, -8), 10, 14}};
    const std::vector<At> partly_out{{ramp(8, 10, 0, -8), -4, 4}, {ramp(8, 10, 0, -8), 60, 30}};
    struct Case {
        const char* name;
        const std::vector<At>& masks;
        int most_difference;
    };
    for (const Case& c : {Case{"apart", apart, 0}, Case{"overlapping", overlapping, 1},
                          Case{"partly outside", partly_out, 0}}) {
        Picture each, batched;
        paint_each(each.cr, c.masks);
        MaskBatch batch;
        for (const At& at : c.masks) batch.add(at.mask.get(), at.x, at.y);
        batch.paint(batched.cr, {0, 0, 64, 32});
        EXPECT_LE(each.largest_difference(batched), c.most_difference) << c.name;
        // The batch is empty afterwards: painting it again changes nothing.
        Picture again;
        paint_each(again.cr, c.masks);
        batch.paint(batched.cr, {0, 0, 64, 32});
        EXPECT_LE(again.largest_difference(batched), c.most_difference) << c.name;
    }
}

TEST(MaskBatch, LeavesWhatLiesOutsideItsAreaAlone) {
    Picture batched;
    MaskBatch batch;
    const SharedGlyphMask left = ramp(8, 10, 0, -8), right = ramp(8, 10, 0, -8);
    batch.add(left.get(), 4, 12);
    batch.add(right.get(), 40, 12);
    batch.paint(batched.cr, {32, 0, 64, 32});
    Picture right_only;
    paint_each(right_only.cr, {{ramp(8, 10, 0, -8), 40, 12}});
    EXPECT_EQ(right_only.largest_difference(batched), 0);
}

}  // namespace
}  // namespace layout::scene
