#include "layout/scene/scene_rasterizer.hpp"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>

#include "color_management/screen_colors.hpp"
#include "layout/scene/glyph_masks.hpp"
#include "layout/scene/guard_band.hpp"
#include "layout/scene/mask_batch.hpp"
#include "layout/scene/picture_pixels.hpp"
#include "path_boolean/stroke_outline.hpp"
#include "text_engine/glyph_outline.hpp"

namespace layout::scene {

using namespace geometry;

namespace {

cairo_matrix_t to_cairo(const Affine& m) {
    cairo_matrix_t out;
    cairo_matrix_init(&out, m.a, m.b, m.c, m.d, m.e, m.f);
    return out;
}

void set_transform(cairo_t* cr, const Affine& m) {
    const cairo_matrix_t matrix = to_cairo(m);
    cairo_set_matrix(cr, &matrix);
}

void add_path(cairo_t* cr, const Path& path) {
    cairo_new_path(cr);
    Point current;
    Point start;
    for (const PathElement& element : path) {
        if (const auto* m = std::get_if<MoveTo>(&element)) {
            cairo_move_to(cr, m->to.x, m->to.y);
            current = start = m->to;
        } else if (const auto* l = std::get_if<LineTo>(&element)) {
            cairo_line_to(cr, l->to.x, l->to.y);
            current = l->to;
        } else if (const auto* q = std::get_if<QuadTo>(&element)) {
            const CubicBez c = to_cubic(QuadBez{current, q->control, q->to});
            cairo_curve_to(cr, c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y);
            current = q->to;
        } else if (const auto* cu = std::get_if<CurveTo>(&element)) {
            cairo_curve_to(cr, cu->control1.x, cu->control1.y, cu->control2.x, cu->control2.y, cu->to.x,
                           cu->to.y);
            current = cu->to;
        } else {
            cairo_close_path(cr);
            current = start;
        }
    }
}

Rect corners_box(const Rect& r, const Affine& m) {
    Rect box = Rect::from_point(m.apply(r.top_left()));
    box = box.including(m.apply(r.top_right()));
    box = box.including(m.apply(r.bottom_right()));
    return box.including(m.apply(r.bottom_left()));
}

bool meets(const Rect& box, const Rect& bounds) {
    return box.x1 >= bounds.x0 && box.y1 >= bounds.y0 && box.x0 <= bounds.x1 && box.y0 <= bounds.y1;
}

Rect guard_rect(const RasterTarget& target) {
    return target.device_bounds.inflated(kGuardBand);
}

bool inside_guard(const RasterTarget& target, const Rect& device_box) {
    const Rect guard = guard_rect(target);
    return device_box.x0 >= guard.x0 && device_box.y0 >= guard.y0 && device_box.x1 <= guard.x1 &&
           device_box.y1 <= guard.y1;
}

double scale_of(const Affine& m) {
    return std::sqrt(std::fabs(m.determinant()));
}

void set_rgb(cairo_t* cr, const Color& color) {
    const color_management::Rgb8 rgb = color_management::display_rgb(color);
    cairo_set_source_rgb(cr, rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0);
}

// Fills the path with the current source. Geometry reaching past the guard band is clipped in device
// space first; the source is kept where it was by moving its pattern matrix along.
void fill_path(RasterTarget& target, const Path& path, const Affine& transform) {
    cairo_t* cr = target.context;
    const std::optional<Rect> control = control_bounds(path);
    if (!control) return;
    if (inside_guard(target, corners_box(*control, transform))) {
        set_transform(cr, transform);
        add_path(cr, path);
        cairo_fill(cr);
        return;
    }
    const Path clipped = clip_to_guard(transformed(path, transform), guard_rect(target), 0.1);
    if (clipped.empty()) return;
    cairo_pattern_t* source = cairo_get_source(cr);
    cairo_matrix_t old;
    cairo_pattern_get_matrix(source, &old);
    if (auto inverse = transform.inverse()) {
        const cairo_matrix_t moved =
            to_cairo(Affine{old.xx, old.yx, old.xy, old.yy, old.x0, old.y0} * *inverse);
        cairo_pattern_set_matrix(source, &moved);
    }
    cairo_identity_matrix(cr);
    add_path(cr, clipped);
    cairo_fill(cr);
    cairo_pattern_set_matrix(source, &old);
}

void stroke_path(RasterTarget& target, const Path& path, const SceneStroke& stroke, const Affine& transform) {
    cairo_t* cr = target.context;
    const std::optional<Rect> control = control_bounds(path);
    if (!control) return;
    if (inside_guard(target, corners_box(control->inflated(stroke.width), transform))) {
        set_transform(cr, transform);
        add_path(cr, path);
        cairo_set_line_width(cr, stroke.width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_miter_limit(cr, 4.0);
        cairo_set_dash(cr, stroke.dashes.empty() ? nullptr : stroke.dashes.data(),
                       static_cast<int>(stroke.dashes.size()), 0.0);
        cairo_stroke(cr);
        return;
    }
    // Far outside the output: the stroke's outline in device space, clipped, then filled.
    const double k = scale_of(transform);
    path_boolean::StrokeStyle style;
    style.width = stroke.width * k;
    style.join = path_boolean::LineJoin::Round;
    style.cap = path_boolean::LineCap::Round;
    style.miter_limit = 4.0;
    for (double d : stroke.dashes) style.dashes.push_back(d * k);
    style.tolerance = 0.1;
    const Path outline = path_boolean::stroke_outline(transformed(path, transform), style);
    fill_path(target, outline, Affine::identity());
}

void clip_to(RasterTarget& target, const Path& clip, const Affine& transform) {
    cairo_t* cr = target.context;
    const std::optional<Rect> control = control_bounds(clip);
    if (!control) {
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, 0, 0);
        cairo_identity_matrix(cr);
        cairo_clip(cr);
        return;
    }
    if (inside_guard(target, corners_box(*control, transform))) {
        set_transform(cr, transform);
        add_path(cr, clip);
    } else {
        cairo_identity_matrix(cr);
        add_path(cr, clip_to_guard(transformed(clip, transform), guard_rect(target), 0.1));
    }
    cairo_clip(cr);
}

cairo_operator_t blend_operator(model::BlendMode blend) {
    switch (blend) {
        case model::BlendMode::Multiply:
            return CAIRO_OPERATOR_MULTIPLY;
        case model::BlendMode::Screen:
            return CAIRO_OPERATOR_SCREEN;
        case model::BlendMode::Overlay:
            return CAIRO_OPERATOR_OVERLAY;
        case model::BlendMode::Darken:
            return CAIRO_OPERATOR_DARKEN;
        case model::BlendMode::Lighten:
            return CAIRO_OPERATOR_LIGHTEN;
        case model::BlendMode::ColorDodge:
            return CAIRO_OPERATOR_COLOR_DODGE;
        case model::BlendMode::ColorBurn:
            return CAIRO_OPERATOR_COLOR_BURN;
        case model::BlendMode::SoftLight:
            return CAIRO_OPERATOR_SOFT_LIGHT;
        case model::BlendMode::HardLight:
            return CAIRO_OPERATOR_HARD_LIGHT;
        case model::BlendMode::Difference:
            return CAIRO_OPERATOR_DIFFERENCE;
        case model::BlendMode::Exclusion:
            return CAIRO_OPERATOR_EXCLUSION;
        case model::BlendMode::Hue:
            return CAIRO_OPERATOR_HSL_HUE;
        case model::BlendMode::Saturation:
            return CAIRO_OPERATOR_HSL_SATURATION;
        case model::BlendMode::Color:
            return CAIRO_OPERATOR_HSL_COLOR;
        case model::BlendMode::Luminosity:
            return CAIRO_OPERATOR_HSL_LUMINOSITY;
        default:
            return CAIRO_OPERATOR_OVER;
    }
}

SharedImage image_from_rgba(const RgbaPixels& rgba) {
    if (rgba.width >= 32768 || rgba.height >= 32768 || rgba.width == 0 || rgba.height == 0) return nullptr;
    auto image = std::make_shared<RasterImage>();
    image->width = rgba.width;
    image->height = rgba.height;
    image->pixels.resize(std::size_t{rgba.width} * rgba.height);
    for (std::size_t i = 0; i < image->pixels.size(); ++i) {
        const std::uint8_t* p = &rgba.pixels[i * 4];
        const std::uint32_t a = p[3];
        const auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        image->pixels[i] = a << 24 | pre(p[0]) << 16 | pre(p[1]) << 8 | pre(p[2]);
    }
    return image;
}

// Paints the image's pixels over (0, 0)–(w, h) of the current user space, bilinear, edges padded.
void paint_image(cairo_t* cr, const RasterImage& image) {
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data())),
        CAIRO_FORMAT_ARGB32, static_cast<int>(image.width), static_cast<int>(image.height),
        static_cast<int>(image.width * 4));
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, image.width, image.height);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(surface);
}

void draw_path_node(RasterTarget& target, const PathNode& node, const Affine& transform) {
    const std::optional<Rect> bounds = path_node_box(node);
    if (!bounds || !meets(corners_box(*bounds, transform), cull_box(target))) return;
    if (node.fill) {
        set_transform(target.context, transform);
        scene_paint(target, *node.fill);
        fill_path(target, node.path, transform);
    }
    if (node.stroke) {
        set_transform(target.context, transform);
        scene_paint(target, node.stroke->paint);
        stroke_path(target, node.path, *node.stroke, transform);
    }
}

void draw_picture_node(RasterTarget& target, const PictureNode& node, const Affine& transform) {
    const Affine placed = transform * node.placement;
    if (!meets(corners_box(picture_node_box(), placed), cull_box(target))) return;
    cairo_t* cr = target.context;
    cairo_save(cr);
    if (node.clip) clip_to(target, *node.clip, transform);
    std::optional<SharedImage> image = target.cache.find_picture(node.picture_id, node.length);
    if (!image) {
        SharedImage made;
        if (node.bytes) {
            if (auto pixels = decode_picture_pixels(*node.bytes, kPictureMaxSide))
                made = image_from_rgba(*pixels);
        }
        target.cache.store_picture(node.picture_id, node.length, made);
        image = made;
    }
    if (*image) {
        set_transform(cr, placed * Affine::scale(1.0 / (*image)->width, 1.0 / (*image)->height));
        paint_image(cr, **image);
    } else {
        set_transform(cr, placed);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.87);
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, 1, 1);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

cairo_pattern_t* layer_pattern(const text_engine::LayerPaint& paint, const Color& run_color) {
    const color_management::Rgb8 run = color_management::display_rgb(run_color);
    const auto rgba = [&](const text_engine::LayerColor& c) -> std::array<double, 4> {
        if (const auto* fg = std::get_if<text_engine::ForegroundColor>(&c))
            return {run.r / 255.0, run.g / 255.0, run.b / 255.0, fg->alpha};
        const auto& own = std::get<text_engine::RgbaColor>(c);
        return {own.red, own.green, own.blue, own.alpha};
    };
    const auto add_stops = [&](cairo_pattern_t* p, const std::vector<text_engine::LayerStop>& stops) {
        for (const auto& stop : stops) {
            const auto c = rgba(stop.color);
            cairo_pattern_add_color_stop_rgba(p, stop.offset, c[0], c[1], c[2], c[3]);
        }
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    };
    if (const auto* solid = std::get_if<text_engine::SolidPaint>(&paint)) {
        const auto c = rgba(solid->color);
        return cairo_pattern_create_rgba(c[0], c[1], c[2], c[3]);
    }
    if (const auto* linear = std::get_if<text_engine::LinearPaint>(&paint)) {
        cairo_pattern_t* p =
            cairo_pattern_create_linear(linear->p0.x, linear->p0.y, linear->p1.x, linear->p1.y);
        add_stops(p, linear->stops);
        return p;
    }
    const auto& radial = std::get<text_engine::RadialPaint>(paint);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(radial.c0.x, radial.c0.y, radial.r0, radial.c1.x, radial.c1.y, radial.r1);
    add_stops(p, radial.stops);
    return p;
}

SharedColorGlyph load_color_glyph(const text_engine::FontHandle& font, std::uint32_t glyph,
                                  std::uint16_t bucket) {
    auto colored = text_engine::color_glyph_layers(font, glyph, static_cast<float>(bucket));
    if (!colored) return nullptr;
    if (auto* layers = std::get_if<std::vector<text_engine::ColorLayer>>(&*colored))
        return std::make_shared<const ColorGlyphEntry>(std::move(*layers));
    const auto& bitmap = std::get<text_engine::GlyphImage>(*colored);
    if (!bitmap.png) return nullptr;
    auto pixels = decode_picture_pixels(*bitmap.png, kPictureMaxSide);
    if (!pixels) return nullptr;
    SharedImage image = image_from_rgba(*pixels);
    if (!image) return nullptr;
    return std::make_shared<const ColorGlyphEntry>(
        BitmapGlyph{image, bitmap.x0, bitmap.y0, bitmap.x1, bitmap.y1});
}

void draw_glyph_run(RasterTarget& target, const GlyphRunNode& node, const Affine& transform) {
    if (node.glyphs.empty() || !node.font || !node.font->face) return;
    const Affine r = transform * node.transform;
    const double s = node.font_size;
    const double h = node.horizontal_scale;
    const Rect cull = cull_box(target);
    // Unturned, a run's rows are known from its first glyph alone: most runs of a page lie above or below
    // a band drawn again, and need not have all their glyphs read.
    if (r.b == 0.0 && r.c == 0.0) {
        const double y0 = node.glyphs[0].y;
        const double top = r.d * (y0 - 1.5 * s) + r.f, bottom = r.d * (y0 + s) + r.f;
        if (std::max(top, bottom) < cull.y0 || std::min(top, bottom) > cull.y1) return;
    }
    if (!meets(corners_box(*glyph_run_box(node), r), cull)) return;

    cairo_t* cr = target.context;
    const bool colored = text_engine::has_color_glyphs(node.font);
    const double ppem = scale_of(r) * s;
    const std::uint16_t bucket = color_glyph_bucket(ppem);
    const double k = s / std::max(node.font->metrics.units_per_em, 1.0f);
    const double t = node.font->skew ? std::tan(*node.font->skew * std::numbers::pi / 180.0) : 0.0;
    const std::uint64_t font = target.cache.font_key(node.font);
    // Unturned, a glyph's columns are known from its place alone, taken wide (four ems either side, more
    // when stretched or slanted): a box drawn again at a tile's edge meets a few glyphs of each line, and
    // the others need not be looked up.
    const bool unturned = r.b == 0.0 && r.c == 0.0;
    const double reach = s * (4.0 * std::max(1.0, std::abs(h)) + 4.0 * std::abs(t));
    const double from_x = cull.x0 - 1.0, to_x = cull.x1 + 1.0;
    const auto off_columns = [&](const SceneGlyph& glyph) {
        const double a = r.a * (glyph.x - reach) + r.e, b = r.a * (glyph.x + reach) + r.e;
        return std::max(a, b) < from_x || std::min(a, b) > to_x;
    };
    set_rgb(cr, node.color);
    // Masks wait in the batch; whatever else is drawn paints them first, keeping the order.
    MaskBatch masks;
    const auto paint_masks = [&] { masks.paint(cr, cull); };
    for (const SceneGlyph& glyph : node.glyphs) {
        if (glyph.glyph == 0 && glyph.text_size == 0) continue;
        if (unturned && off_columns(glyph)) continue;
        const Affine g = r * Affine{h * k, 0.0, -t * k, -k, glyph.x, glyph.y};
        if (colored) {
            paint_masks();
            std::optional<SharedColorGlyph> entry = target.cache.find_color_glyph(font, glyph.glyph, bucket);
            if (!entry) {
                SharedColorGlyph loaded = load_color_glyph(node.font, glyph.glyph, bucket);
                target.cache.store_color_glyph(font, glyph.glyph, bucket, loaded);
                entry = loaded;
            }
            if (*entry) {
                if (const auto* bitmap = std::get_if<BitmapGlyph>(entry->get())) {
                    const double w = bitmap->image->width, ht = bitmap->image->height;
                    set_transform(cr, g * Affine::translate(bitmap->x0, bitmap->y1) *
                                          Affine::scale((bitmap->x1 - bitmap->x0) / w,
                                                        -(bitmap->y1 - bitmap->y0) / ht));
                    paint_image(cr, *bitmap->image);
                } else {
                    for (const auto& layer : std::get<std::vector<text_engine::ColorLayer>>(**entry)) {
                        set_transform(cr, g);
                        cairo_pattern_t* pattern = layer_pattern(layer.paint, node.color);
                        const cairo_matrix_t paint_matrix = to_cairo(layer.transform);
                        cairo_matrix_t inverse = paint_matrix;
                        if (cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS)
                            cairo_pattern_set_matrix(pattern, &inverse);
                        cairo_set_source(cr, pattern);
                        fill_path(target, layer.clip, g);
                        cairo_pattern_destroy(pattern);
                    }
                }
                set_rgb(cr, node.color);
                continue;
            }
        }
        const GlyphOutline* outline = target.glyphs.outline(target.cache, font, glyph.glyph);
        if (!outline) {
            text_engine::PathPen pen;
            text_engine::draw_glyph_outline(*node.font->face, glyph.glyph, pen);
            SharedOutline made = std::make_shared<const GlyphOutline>(make_glyph_outline(pen.take_path()));
            target.cache.store_outline(font, glyph.glyph, made);
            outline = made.get();
            target.glyphs.keep_outline(font, glyph.glyph, std::move(made));
        }
        const GlyphOutline& shape = *outline;
        if (shape.path.empty() || !shape.bounds) continue;
        // A glyph wholly off the output leaves no pixel, not even an antialiased one.
        const Rect box = corners_box(*shape.bounds, g);
        if (!meets(box.inflated(1.0), cull_box(target))) continue;
        if (const std::optional<MaskPlacement> placed = mask_placement(g, box)) {
            bool found = false;
            const GlyphMask* mask =
                target.glyphs.mask(target.cache, font, glyph.glyph, g, placed->phase, found);
            if (!found) {
                SharedGlyphMask made = render_glyph_mask(shape, placed->phased);
                target.cache.store_mask(font, glyph.glyph, g, placed->phase, made);
                mask = made.get();
                target.glyphs.keep_mask(font, glyph.glyph, g, placed->phase, std::move(made));
            }
            masks.add(mask, placed->x, placed->y);
        } else if (inside_guard(target, box)) {
            paint_masks();
            set_transform(cr, g);
            add_path(cr, shape.path);
            cairo_fill(cr);
        } else {
            paint_masks();
            fill_path(target, shape.path, g);
        }
    }
    paint_masks();
}

void draw_group(RasterTarget& target, const GroupNode& node, const Affine& transform, int depth) {
    if (depth >= kMostGroupDepth) return;
    cairo_t* cr = target.context;
    cairo_save(cr);
    if (node.clip) clip_to(target, *node.clip, transform);
    cairo_push_group(cr);
    for (const SceneNode& child : node.children) render_scene_tree(target, child, transform, depth + 1);
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, blend_operator(node.blend));
    const double opacity = node.opacity > 0.0f ? std::min(node.opacity, 1.0f) : 0.0;
    cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
}

}  // namespace

std::optional<Rect> path_node_box(const PathNode& node) {
    const std::optional<Rect> bounds = path_bounds(node.path);
    if (!bounds) return std::nullopt;
    return bounds->inflated(4.0);
}

Rect picture_node_box() {
    return Rect{0, 0, 1, 1};
}

std::optional<Rect> glyph_run_box(const GlyphRunNode& node) {
    if (node.glyphs.empty()) return std::nullopt;
    const double s = node.font_size;
    double min_x = node.glyphs[0].x, max_x = node.glyphs[0].x;
    for (const SceneGlyph& g : node.glyphs) {
        min_x = std::min<double>(min_x, g.x);
        max_x = std::max<double>(max_x, g.x);
    }
    const double y0 = node.glyphs[0].y;
    return Rect{min_x - s, y0 - 1.5 * s, max_x + 2.0 * s, y0 + s};
}

std::uint16_t color_glyph_bucket(double ppem) {
    for (const std::uint16_t bucket : {20, 32, 48, 64, 96, 160})
        if (ppem <= bucket) return bucket;
    return 256;
}

void scene_paint(RasterTarget& target, const ScenePaint& paint) {
    cairo_t* cr = target.context;
    if (const auto* solid = std::get_if<SolidPaint>(&paint)) {
        set_rgb(cr, solid->color);
        return;
    }
    const auto& gradient = std::get<GradientPaint>(paint);
    cairo_pattern_t* pattern;
    if (gradient.radial) {
        const double radius = distance(gradient.start, gradient.end);
        pattern = cairo_pattern_create_radial(gradient.start.x, gradient.start.y, 0.0, gradient.start.x,
                                              gradient.start.y, radius);
    } else {
        pattern =
            cairo_pattern_create_linear(gradient.start.x, gradient.start.y, gradient.end.x, gradient.end.y);
    }
    for (const SceneStop& stop : gradient.stops) {
        const color_management::Rgb8 rgb = color_management::display_rgb(stop.color);
        cairo_pattern_add_color_stop_rgb(pattern, stop.offset, rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0);
    }
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

void render_scene_tree(RasterTarget& target, const SceneNode& node, const Affine& transform, int depth) {
    std::visit(
        [&](const auto& n) {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, PathNode>) {
                draw_path_node(target, n, transform);
            } else if constexpr (std::is_same_v<T, GlyphRunNode>) {
                draw_glyph_run(target, n, transform);
            } else if constexpr (std::is_same_v<T, PictureNode>) {
                draw_picture_node(target, n, transform);
            } else if constexpr (std::is_same_v<T, GroupNode>) {
                draw_group(target, n, transform, depth);
            }
        },
        node);
}

}  // namespace layout::scene
