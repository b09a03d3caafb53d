// Any bytes handed over as a font file: every table reader either refuses them or answers within the
// data, without faulting. Covers the face directory, names, axes, cmap coverage, metrics, variation
// normalisation, colour layers, palettes, bitmap strikes and shaping over the face.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "text_engine/cmap_coverage.hpp"
#include "text_engine/color_glyphs.hpp"
#include "text_engine/font_bytes.hpp"
#include "text_engine/font_handle.hpp"
#include "text_engine/font_info.hpp"
#include "text_engine/glyph_outline.hpp"
#include "text_engine/shape_text.hpp"
#include "text_engine/variation.hpp"

using namespace text_engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = font_bytes_from_memory(std::vector<std::uint8_t>(data, data + size), "fuzz");
    std::uint32_t faces = std::min<std::uint32_t>(face_count(bytes->span()), 4);
    for (std::uint32_t index = 0; index < std::max<std::uint32_t>(faces, 1); ++index) {
        auto directory = read_sfnt_directory(bytes->span(), index);
        if (!directory) continue;
        FaceInfo info = read_face_info(bytes->span(), *directory);
        for (char32_t c : {U'A', U'\u00E9', U'\uF041', U'\u4ECA', U'\U0001F600'}) {
            (void)font_maps_char(bytes->span(), info.cmap, c);
        }
        auto face = FontFace::open(bytes, index);
        if (!face) continue;
        std::vector<AxisSetting> settings{
            {make_tag("wght"), 700.0f}, {make_tag("wdth"), 80.0f}, {make_tag("slnt"), -14.0f}};
        auto coords = normalise_variations(info.axes, settings, face->table(make_tag("avar")));
        FontHandle plain = new_font_handle(face, info.family, std::nullopt, 1, index, false);
        FontHandle instance = new_font_handle(face->instance(coords), info.family, 14.0f, 2, index, true);
        for (const FontHandle& font : {plain, instance}) {
            (void)has_color_glyphs(font);
            std::uint32_t glyphs = std::min<std::uint32_t>(face->glyph_count(), 6);
            for (std::uint32_t g = 0; g < glyphs; ++g) {
                (void)color_glyph_layers(font, g, 32.0f);
                (void)color_glyph_layers(font, g, 0.0f);
                PathPen pen;
                (void)draw_glyph_outline(*font->face, g, pen);
            }
            (void)glyph_for_char(font, 'A');
            ShapeParams params;
            params.scale = 12.0f / font->metrics.units_per_em;
            (void)shape_text("Affi \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", 0, 13, *font->face, 12.0f, params, 0);
        }
    }
    return 0;
}
