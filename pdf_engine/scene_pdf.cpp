#include "pdf_engine/scene_pdf.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

#include <hb.h>
#include <unicode/uchar.h>

#include "base/utf8.hpp"
#include "color_management/swatch_colors.hpp"
#include "text_engine/color_glyphs.hpp"
#include "text_engine/glyph_outline.hpp"

namespace pdf_engine {

namespace {

using namespace layout;
using geometry::Affine;

float unit(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

CmykColor cmyk_of(const std::array<float, 4>& v) {
    return {unit(v[0]), unit(v[1]), unit(v[2]), unit(v[3])};
}

// A process colour (a spot's alternate) in the target CMYK; black when it cannot be converted.
CmykColor target_cmyk(ExportContext& context, const model::Process& process) {
    if (const auto* cmyk = std::get_if<model::Cmyk>(&process))
        return {unit(cmyk->c), unit(cmyk->m), unit(cmyk->y), unit(cmyk->k)};
    auto converted = color_management::convert_swatch_color(context.converter, model::Color{process});
    return converted ? cmyk_of(*converted) : CmykColor{0, 0, 0, 1};
}

std::array<double, 6> matrix(const Affine& t) {
    return {t.a, t.b, t.c, t.d, t.e, t.f};
}

// Maps font units of one glyph to page coordinates.
Affine glyph_matrix(const scene::GlyphRunNode& run, const scene::SceneGlyph& glyph) {
    const double k = run.font_size / std::max(run.font->metrics.units_per_em, 1.0f);
    const double h = run.horizontal_scale;
    const double t = run.font->skew ? std::tan(*run.font->skew * std::numbers::pi / 180.0) : 0.0;
    return run.transform * Affine{h * k, 0.0, -t * k, -k, glyph.x, glyph.y};
}

PdfColor layer_color(ExportContext& context, const text_engine::LayerColor& color,
                     const model::Color& run_color, float& alpha) {
    if (const auto* foreground = std::get_if<text_engine::ForegroundColor>(&color)) {
        alpha = foreground->alpha;
        return output_color(context, run_color);
    }
    const auto& own = std::get<text_engine::RgbaColor>(color);
    alpha = own.alpha;
    return output_color(context, model::Color{model::Process{model::Rgb{own.red, own.green, own.blue}}});
}

std::vector<GradientStop> glyph_layer_stops(ExportContext& context,
                                            const std::vector<text_engine::LayerStop>& stops,
                                            const model::Color& run_color) {
    std::vector<GradientStop> out;
    out.reserve(stops.size());
    float ignored = 1;
    for (const auto& stop : stops)
        out.push_back({stop.offset, layer_color(context, stop.color, run_color, ignored)});
    return out;
}

// The colour forms of a run's glyphs; marks the glyphs drawn.
void emit_color_glyphs(ExportContext& context, const scene::GlyphRunNode& run, std::vector<bool>& done,
                       std::vector<PdfNode>& out) {
    for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
        const scene::SceneGlyph& glyph = run.glyphs[i];
        auto colored = text_engine::color_glyph_layers(run.font, glyph.glyph, 160.0f);
        if (!colored) continue;
        done[i] = true;
        const Affine g = glyph_matrix(run, glyph);
        if (const auto* bitmap = std::get_if<text_engine::GlyphImage>(&*colored)) {
            const auto key = std::make_tuple(run.font->source_id, run.font->face_index, glyph.glyph);
            auto found = context.color_glyph_map.find(key);
            if (found == context.color_glyph_map.end()) {
                std::optional<std::size_t> index;
                if (bitmap->png) index = add_pdf_picture(context, *bitmap->png);
                found = context.color_glyph_map.emplace(key, index).first;
            }
            if (!found->second) continue;
            const Affine place = g * Affine::translate(bitmap->x0, bitmap->y1) *
                                 Affine::scale(bitmap->x1 - bitmap->x0, -(bitmap->y1 - bitmap->y0));
            out.push_back({ImageNode{matrix(place), *found->second}});
            continue;
        }
        for (const text_engine::ColorLayer& layer :
             std::get<std::vector<text_engine::ColorLayer>>(*colored)) {
            const Affine paint_space = g * layer.transform;
            float alpha = 1;
            PdfPaint paint;
            if (const auto* solid = std::get_if<text_engine::SolidPaint>(&layer.paint)) {
                paint = layer_color(context, solid->color, run.color, alpha);
            } else if (const auto* linear = std::get_if<text_engine::LinearPaint>(&layer.paint)) {
                const geometry::Point p0 = paint_space.apply(linear->p0), p1 = paint_space.apply(linear->p1);
                paint =
                    LinearPaint{glyph_layer_stops(context, linear->stops, run.color), p0.x, p0.y, p1.x, p1.y};
            } else {
                const auto& radial = std::get<text_engine::RadialPaint>(layer.paint);
                const geometry::Point c = paint_space.apply(radial.c1);
                const double scale = std::sqrt(std::abs(paint_space.determinant()));
                paint = RadialPaint{glyph_layer_stops(context, radial.stops, run.color), c.x, c.y,
                                    radial.r1 * scale};
            }
            PdfNode fill{FillNode{pdf_path(geometry::transformed(layer.clip, g)), std::move(paint)}};
            if (alpha < 1.0f) {
                GroupNode group;
                group.opacity = alpha;
                group.children.push_back(std::move(fill));
                out.push_back({std::move(group)});
            } else {
                out.push_back(std::move(fill));
            }
        }
    }
}

bool same_instance(const text_engine::FontHandle& a, const text_engine::FontHandle& b) {
    if (!text_engine::same_font(a, b)) return false;
    const auto ca = a->face->coords(), cb = b->face->coords();
    return std::equal(ca.begin(), ca.end(), cb.begin(), cb.end());
}

std::optional<std::size_t> font_number(ExportContext& context, const text_engine::FontHandle& font,
                                       bool shifted = false) {
    auto& table = shifted ? context.shifted_font_table : context.font_table;
    for (const auto& [handle, number] : table)
        if (same_instance(handle, font)) return number;
    const text_engine::FontFace& face = *font->face;
    if (!face.bytes() || !face.has_tables()) return std::nullopt;
    const auto coords = face.coords();
    context.fonts.push_back({face.bytes(), face.index(), std::vector<int>(coords.begin(), coords.end())});
    const std::size_t number = context.fonts.size() - 1;
    table.emplace_back(font, number);
    return number;
}

const std::array<std::uint16_t, 52>& letter_glyphs(ExportContext& context,
                                                   const text_engine::FontHandle& font) {
    const text_engine::FontFace* face = font->face.get();
    for (const auto& [known, glyphs] : context.letter_glyphs)
        if (known == face) return glyphs;
    std::array<std::uint16_t, 52> glyphs{};
    for (char32_t i = 0; i < 26; ++i) {
        glyphs[i] = text_engine::glyph_for_char(font, U'a' + i).value_or(0);
        glyphs[26 + i] = text_engine::glyph_for_char(font, U'A' + i).value_or(0);
    }
    return context.letter_glyphs.emplace_back(face, glyphs).second;
}

bool caseless(std::string_view text) {
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80)
        return !std::isalpha(static_cast<unsigned char>(text[0]));
    for (std::size_t pos = 0; pos < text.size();) {
        const auto c = static_cast<UChar32>(base::utf8::next(text, pos));
        if (u_toupper(c) != c || u_tolower(c) != c) return false;
    }
    return true;
}

// Whether a glyph shows its one letter in the other case: the font maps the letter's capital, not the
// letter, to it, as capitals and small capitals draw small letters.
bool case_shifted(const text_engine::FontHandle& font, const std::array<std::uint16_t, 52>& letters,
                  std::uint32_t glyph, std::string_view text) {
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80) {
        const char c = text[0];
        if (c < 'a' || c > 'z') return false;
        const std::uint16_t capital = letters[26 + (c - 'a')];
        return capital != 0 && glyph == capital && glyph != letters[c - 'a'];
    }
    std::size_t pos = 0;
    if (text.empty()) return false;
    const char32_t letter = base::utf8::next(text, pos);
    if (pos != text.size()) return false;
    const auto capital = static_cast<char32_t>(u_toupper(static_cast<UChar32>(letter)));
    if (capital == letter) return false;
    const auto own = text_engine::glyph_for_char(font, letter);
    if (own && *own == glyph) return false;
    const auto shown = text_engine::glyph_for_char(font, capital);
    return shown && *shown == glyph;
}

void renumber(std::vector<PdfNode>& nodes, const std::vector<std::size_t>& fonts,
              const std::vector<std::size_t>& pictures) {
    for (PdfNode& node : nodes) {
        if (auto* run = std::get_if<GlyphRunNode>(&node.kind)) {
            run->font = fonts[run->font];
        } else if (auto* image = std::get_if<ImageNode>(&node.kind)) {
            image->image = pictures[image->image];
        } else if (auto* group = std::get_if<GroupNode>(&node.kind)) {
            renumber(group->children, fonts, pictures);
        }
    }
}

// The export's number of a page's picture, taken into the export when it is new there.
template <typename Key>
std::size_t merged_picture(ExportContext& context, std::map<Key, std::optional<std::size_t>>& known,
                           const Key& key, PdfImage& image) {
    auto found = known.find(key);
    if (found != known.end() && found->second) return *found->second;
    context.pictures.push_back(std::move(image));
    known[key] = context.pictures.size() - 1;
    return context.pictures.size() - 1;
}

}  // namespace

ExportContext page_context(const ExportContext& context) {
    ExportContext page;
    page.converts_colors = context.converts_colors;
    page.converter = context.converter;
    page.srgb = context.srgb;
    page.picture_transform = context.picture_transform;
    page.page_map = context.page_map;
    page.converted_colors = context.converted_colors;
    return page;
}

void merge_page_context(ExportContext& context, ExportContext& page, std::vector<PdfNode>& nodes) {
    std::vector<std::size_t> fonts(page.fonts.size());
    const auto merge = [&](const auto& page_table, auto& table) {
        for (const auto& [handle, number] : page_table) {
            const auto known = std::find_if(table.begin(), table.end(), [&](const auto& entry) {
                return same_instance(entry.first, handle);
            });
            if (known != table.end()) {
                fonts[number] = known->second;
                continue;
            }
            context.fonts.push_back(std::move(page.fonts[number]));
            fonts[number] = context.fonts.size() - 1;
            table.emplace_back(handle, fonts[number]);
        }
    };
    merge(page.font_table, context.font_table);
    merge(page.shifted_font_table, context.shifted_font_table);
    // The page's pictures in the order it numbered them, each by what it was made from.
    std::vector<std::optional<std::uint64_t>> picture_ids(page.pictures.size());
    std::vector<std::tuple<std::uint64_t, std::uint32_t, std::uint32_t>> glyph_keys(page.pictures.size());
    for (const auto& [id, index] : page.picture_map)
        if (index) picture_ids[*index] = id;
    for (const auto& [key, index] : page.color_glyph_map)
        if (index) glyph_keys[*index] = key;
    std::vector<std::size_t> pictures(page.pictures.size());
    for (std::size_t i = 0; i < page.pictures.size(); ++i) {
        pictures[i] = picture_ids[i]
                          ? merged_picture(context, context.picture_map, *picture_ids[i], page.pictures[i])
                          : merged_picture(context, context.color_glyph_map, glyph_keys[i], page.pictures[i]);
    }
    context.picture_failure = context.picture_failure || page.picture_failure;
    renumber(nodes, fonts, pictures);
}

PdfPath pdf_path(const geometry::Path& path) {
    using K = PathSegment::Kind;
    PdfPath out;
    out.reserve(path.size());
    for (const geometry::PathElement& element : path) {
        if (const auto* m = std::get_if<geometry::MoveTo>(&element)) {
            out.push_back({K::MoveTo, {PdfPoint{m->to.x, m->to.y}}});
        } else if (const auto* l = std::get_if<geometry::LineTo>(&element)) {
            out.push_back({K::LineTo, {PdfPoint{l->to.x, l->to.y}}});
        } else if (const auto* q = std::get_if<geometry::QuadTo>(&element)) {
            out.push_back({K::QuadTo, {PdfPoint{q->control.x, q->control.y}, PdfPoint{q->to.x, q->to.y}}});
        } else if (const auto* c = std::get_if<geometry::CurveTo>(&element)) {
            out.push_back({K::CubicTo,
                           {PdfPoint{c->control1.x, c->control1.y}, PdfPoint{c->control2.x, c->control2.y},
                            PdfPoint{c->to.x, c->to.y}}});
        } else {
            out.push_back({K::Close, {}});
        }
    }
    return out;
}

namespace {

PdfColor converted_color(ExportContext& context, const model::Color& color) {
    if (!context.converts_colors) {
        if (!context.srgb) return RgbColor{0, 0, 0};
        auto rgb = color_management::convert_color_rgb8(context.converter, color, *context.srgb);
        if (!rgb) return RgbColor{0, 0, 0};
        return RgbColor{rgb->r / 255.0f, rgb->g / 255.0f, rgb->b / 255.0f};
    }
    if (const auto* spot = std::get_if<model::Spot>(&color))
        return SpotColor{spot->name, target_cmyk(context, spot->alternate), unit(spot->tint)};
    const auto& process = std::get<model::Process>(color);
    if (const auto* gray = std::get_if<model::Gray>(&process)) return GrayColor{unit(gray->v)};
    return target_cmyk(context, process);
}

// Enough for any document's swatches; colours past them, as of many gradient stops, are converted each
// time.
constexpr std::size_t kColorsKept = 256;

PdfColor shared_color(ExportContext& context, const model::Color& color) {
    ConvertedColors& colors = *context.converted_colors;
    const std::lock_guard lock(colors.lock);
    for (const auto& [known, converted] : colors.known)
        if (known == color) return converted;
    PdfColor converted = converted_color(context, color);
    if (colors.known.size() < kColorsKept) colors.known.emplace_back(color, converted);
    return converted;
}

}  // namespace

PdfColor output_color(ExportContext& context, const model::Color& color) {
    if (context.last_color && context.last_color->first == color) return context.last_color->second;
    PdfColor converted =
        context.converted_colors ? shared_color(context, color) : converted_color(context, color);
    context.last_color.emplace(color, converted);
    return converted;
}

PdfPaint pdf_paint(ExportContext& context, const scene::ScenePaint& paint) {
    if (const auto* solid = std::get_if<scene::SolidPaint>(&paint))
        return output_color(context, solid->color);
    const auto& gradient = std::get<scene::GradientPaint>(paint);
    std::vector<GradientStop> stops;
    stops.reserve(gradient.stops.size());
    for (const scene::SceneStop& stop : gradient.stops)
        stops.push_back({stop.offset, output_color(context, stop.color)});
    if (gradient.radial) {
        const double radius =
            std::hypot(gradient.end.x - gradient.start.x, gradient.end.y - gradient.start.y);
        return RadialPaint{std::move(stops), gradient.start.x, gradient.start.y, radius};
    }
    return LinearPaint{std::move(stops), gradient.start.x, gradient.start.y, gradient.end.x, gradient.end.y};
}

std::optional<std::size_t> add_pdf_picture(ExportContext& context, std::span<const std::uint8_t> bytes) {
    std::optional<PdfImage> image = prepare_pdf_image(bytes, !context.converts_colors);
    if (!image) return std::nullopt;
    if (context.converts_colors && image->kind == PdfImage::Kind::Rgb) {
        const std::size_t pixels = static_cast<std::size_t>(image->width) * image->height;
        const std::vector<std::uint8_t>& rgb = *image->data;
        bool converted = false;
        if (context.picture_transform && rgb.size() == pixels * 3) {
            auto cmyk = std::make_shared<std::vector<std::uint8_t>>(pixels * 4);
            if ((*context.picture_transform)(rgb, *cmyk)) {
                image->data = std::move(cmyk);
                image->kind = PdfImage::Kind::Cmyk;
                converted = true;
            }
        }
        if (!converted) context.picture_failure = true;
    }
    context.pictures.push_back(std::move(*image));
    return context.pictures.size() - 1;
}

void emit_glyph_text(ExportContext& context, scene::GlyphRunNode run, std::vector<PdfNode>& out) {
    if (!run.font || !run.font->face) return;
    const PdfColor color = output_color(context, run.color);
    if (const auto number = font_number(context, run.font)) {
        // The drawn run's text is taken over whole: its glyphs keep their pieces of it. Glyphs that show a
        // letter in the other case go in pieces of their own, in the font's second entry; caseless ones
        // (spaces, digits) stay in the piece they follow.
        GlyphRunNode text;
        text.color = color;
        text.skew = run.font->skew;
        text.font = *number;
        text.transform = matrix(run.transform);
        text.size = run.font_size;
        text.horizontal_scale = run.horizontal_scale;
        text.synthetic_bold = run.font->embolden;
        std::vector<GlyphRunNode> pieces;
        bool in_shifted = false;
        std::optional<std::optional<std::size_t>> other;
        const std::array<std::uint16_t, 52>& letters = letter_glyphs(context, run.font);
        for (const scene::SceneGlyph& glyph : run.glyphs) {
            if (glyph.glyph > 0xFFFF) continue;
            const std::string_view characters = run.text_of(glyph);
            bool shifted = case_shifted(run.font, letters, glyph.glyph, characters);
            if (shifted && !other) other = font_number(context, run.font, true);
            if (shifted && !*other) shifted = false;
            if (!shifted && in_shifted && caseless(characters)) shifted = true;
            if (pieces.empty() || shifted != in_shifted) {
                pieces.push_back(text);
                // Most runs are one piece: its glyphs are not copied as they grow.
                if (pieces.size() == 1) pieces.back().glyphs.reserve(run.glyphs.size());
                if (shifted) pieces.back().font = **other;
                in_shifted = shifted;
            }
            pieces.back().glyphs.push_back({glyph.x, glyph.y, static_cast<std::uint16_t>(glyph.glyph),
                                            glyph.text_start, glyph.text_size});
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            pieces[i].text = i + 1 < pieces.size() ? run.text : std::move(run.text);
            out.push_back({std::move(pieces[i])});
        }
        return;
    }
    geometry::Path outlines;
    for (const scene::SceneGlyph& glyph : run.glyphs) {
        text_engine::PathPen pen(glyph_matrix(run, glyph));
        if (!text_engine::draw_glyph_outline(*run.font->face, glyph.glyph, pen)) continue;
        const geometry::Path& path = pen.path();
        outlines.insert(outlines.end(), path.begin(), path.end());
    }
    if (!outlines.empty()) out.push_back({FillNode{pdf_path(outlines), color}});
}

namespace {

// The characters of glyphs drawn as pictures or shapes, as text nobody sees, so that they can be found
// and copied. Never drawn as outlines: that would show over the glyphs' own forms.
void emit_invisible_text(ExportContext& context, const scene::GlyphRunNode& run, std::vector<PdfNode>& out) {
    // CFF2 outlines cannot be embedded, and a font left out fails the export: text only there to be read
    // must not.
    if (!run.font->face->table(HB_TAG('C', 'F', 'F', '2')).empty()) return;
    const auto number = font_number(context, run.font);
    if (!number) return;
    GlyphRunNode text;
    for (const scene::SceneGlyph& glyph : run.glyphs)
        if (glyph.glyph <= 0xFFFF)
            text.glyphs.push_back({glyph.x, glyph.y, static_cast<std::uint16_t>(glyph.glyph),
                                   glyph.text_start, glyph.text_size});
    if (text.glyphs.empty()) return;
    text.text = run.text;
    text.color = output_color(context, run.color);
    text.font = *number;
    text.transform = matrix(run.transform);
    text.size = run.font_size;
    text.horizontal_scale = run.horizontal_scale;
    text.skew = run.font->skew;
    text.invisible = true;
    out.push_back({std::move(text)});
}

}  // namespace

void emit_scene_nodes(ExportContext& context, std::vector<scene::SceneNode> nodes, bool links,
                      std::vector<PdfNode>& out) {
    for (scene::SceneNode& node : nodes) {
        if (const auto* path = std::get_if<scene::PathNode>(&node)) {
            if (path->fill) out.push_back({FillNode{pdf_path(path->path), pdf_paint(context, *path->fill)}});
            if (path->stroke) {
                const scene::SceneStroke& stroke = *path->stroke;
                out.push_back(
                    {StrokeNode{pdf_path(path->path), stroke.dashes, pdf_paint(context, stroke.paint),
                                stroke.width, stroke.round_caps}});
            }
        } else if (auto* run = std::get_if<scene::GlyphRunNode>(&node)) {
            if (!run->font || !run->font->face) continue;
            std::vector<bool> done(run->glyphs.size(), false);
            if (text_engine::has_color_glyphs(run->font)) emit_color_glyphs(context, *run, done, out);
            if (std::find(done.begin(), done.end(), true) == done.end()) {
                emit_glyph_text(context, std::move(*run), out);
                continue;
            }
            scene::GlyphRunNode rest = *run, drawn = *run;
            rest.glyphs.clear();
            drawn.glyphs.clear();
            for (std::size_t i = 0; i < run->glyphs.size(); ++i)
                (done[i] ? drawn : rest).glyphs.push_back(run->glyphs[i]);
            emit_invisible_text(context, drawn, out);
            if (!rest.glyphs.empty()) emit_glyph_text(context, std::move(rest), out);
        } else if (const auto* picture = std::get_if<scene::PictureNode>(&node)) {
            auto found = context.picture_map.find(picture->picture_id);
            if (found == context.picture_map.end()) {
                std::optional<std::size_t> index;
                if (picture->bytes) {
                    const std::size_t length = static_cast<std::size_t>(
                        std::min<std::uint64_t>(picture->length, picture->bytes->size()));
                    index = add_pdf_picture(context, std::span(picture->bytes->data(), length));
                }
                found = context.picture_map.emplace(picture->picture_id, index).first;
            }
            if (!found->second) continue;
            GroupNode group;
            if (picture->clip) group.clip = pdf_path(*picture->clip);
            group.children.push_back({ImageNode{matrix(picture->placement), *found->second}});
            out.push_back({std::move(group)});
        } else if (auto* group = std::get_if<scene::GroupNode>(&node)) {
            GroupNode made;
            emit_scene_nodes(context, std::move(group->children), links, made.children);
            if (group->clip) made.clip = pdf_path(*group->clip);
            made.opacity = group->opacity;
            made.blend = group->blend;
            out.push_back({std::move(made)});
        } else if (const auto* link = std::get_if<scene::LinkNode>(&node)) {
            if (!links) continue;
            const std::array<double, 4> rect{link->area.x0, link->area.y0, link->area.x1, link->area.y1};
            if (const auto* url = std::get_if<scene::UrlTarget>(&link->target)) {
                out.push_back({LinkNode{url->url, rect}});
            } else {
                if (!context.page_map) continue;
                const auto page = context.page_map->find(std::get<scene::PageTarget>(link->target).index);
                if (page == context.page_map->end()) continue;
                out.push_back({LinkNode{InternalTarget{static_cast<std::uint32_t>(page->second), 0}, rect}});
            }
        }
    }
}

std::optional<PictureTransform> make_picture_transform(const color_management::ColorConverter& converter) {
    // 17 steps a channel: converted once per export, interpolated for every pixel.
    constexpr int kSteps = 17;
    auto grid = std::make_shared<std::vector<std::array<float, 4>>>(kSteps * kSteps * kSteps);
    for (int r = 0; r < kSteps; ++r)
        for (int g = 0; g < kSteps; ++g)
            for (int b = 0; b < kSteps; ++b) {
                const float scale = 1.0f / (kSteps - 1);
                const model::Color color{model::Process{model::Rgb{r * scale, g * scale, b * scale}}};
                auto cmyk = color_management::convert_swatch_color(converter, color);
                if (!cmyk) return std::nullopt;
                (*grid)[(r * kSteps + g) * kSteps + b] = *cmyk;
            }
    return PictureTransform([grid](std::span<const std::uint8_t> rgb, std::span<std::uint8_t> cmyk) {
        if (rgb.size() % 3 != 0 || cmyk.size() != rgb.size() / 3 * 4) return false;
        const auto& lut = *grid;
        for (std::size_t p = 0, n = rgb.size() / 3; p < n; ++p) {
            float f[3];
            int i[3];
            for (int c = 0; c < 3; ++c) {
                const float v = rgb[p * 3 + c] * (kSteps - 1) / 255.0f;
                i[c] = std::min(static_cast<int>(v), kSteps - 2);
                f[c] = v - static_cast<float>(i[c]);
            }
            float out[4] = {0, 0, 0, 0};
            for (int corner = 0; corner < 8; ++corner) {
                float weight = 1;
                int index = 0;
                for (int c = 0; c < 3; ++c) {
                    const int up = (corner >> c) & 1;
                    weight *= up ? f[c] : 1 - f[c];
                    index = index * kSteps + i[c] + up;
                }
                if (weight == 0) continue;
                for (int k = 0; k < 4; ++k) out[k] += weight * lut[index][k];
            }
            for (int k = 0; k < 4; ++k)
                cmyk[p * 4 + k] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(out[k], 0.0f, 1.0f) * 255.0f));
        }
        return true;
    });
}

}  // namespace pdf_engine
