#include "text_engine/shape_run.hpp"

#include <algorithm>
#include <bit>

#include "text_engine/variation.hpp"

namespace text_engine {
namespace {

std::uint32_t tag_value(const layout::model::Tag& tag) {
    return make_tag(tag[0], tag[1], tag[2], tag[3]);
}

}  // namespace

FontHandle variation_instance(const FontHandle& font,
                              const std::vector<layout::model::Variation>& variations) {
    if (variations.empty() || !font) return font;
    std::vector<AxisSetting> settings;
    settings.reserve(variations.size());
    std::uint64_t id = font->source_id;
    for (const auto& v : variations) {
        settings.push_back({tag_value(v.axis), v.value});
        std::uint64_t mixed = static_cast<std::uint64_t>(tag_value(v.axis)) |
                              (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v.value)) << 32);
        id = std::rotl(id, 13) ^ mixed;
    }
    const FontFace& face = *font->face;
    auto axes = read_variation_axes(face.table(make_tag("fvar")));
    auto coords = normalise_variations(axes, settings, face.table(make_tag("avar")));
    return new_font_handle(face.instance(std::move(coords)), font->family_name, font->skew, id,
                           font->face_index, font->embolden);
}

ShapedRun shape_run(std::string_view text, std::uint64_t start, std::uint64_t end, const FontHandle& font,
                    const layout::model::TextFormat& format, const PendingRun& run,
                    const SmallCapsSupport& small_caps, WordShapeCache* words) {
    using layout::model::Caps;
    using layout::model::Kerning;
    using layout::model::Position;
    ShapedRun result;
    result.start = start;
    result.end = end;
    result.span = run.span;
    result.level = run.level;
    result.font = variation_instance(font, format.variations);
    result.face = result.font->face;
    const FaceMetrics& metrics = result.font->metrics;

    float base_size = std::clamp(format.size, 0.1f, 10000.0f);
    if (!(base_size == base_size)) base_size = 0.1f;  // NaN
    float size = base_size;
    float baseline = -format.baseline_shift;
    if (format.position == Position::Superscript) {
        baseline -= metrics.superscript_offset * base_size;
        size = base_size * metrics.superscript_size;
    } else if (format.position == Position::Subscript) {
        baseline = metrics.subscript_offset * base_size - format.baseline_shift;
        size = base_size * metrics.subscript_size;
    }
    if (run.synthetic_small_caps) {
        float ratio = metrics.x_height / std::max(metrics.cap_height, 1.0f);
        size *= std::clamp(ratio, 0.6f, 0.85f);
    }

    ShapeParams& params = result.params;
    if (format.kerning != Kerning::Metrics) params.features.push_back({make_tag("kern"), 0});
    if (!format.ligatures) {
        params.features.push_back({make_tag("liga"), 0});
        params.features.push_back({make_tag("clig"), 0});
    }
    auto support = small_caps.find({font->source_id, font->face_index});
    bool real_small_caps = support != small_caps.end() && support->second;
    if (real_small_caps && format.caps == Caps::AllSmallCaps) {
        params.features.push_back({make_tag("smcp"), 1});
        params.features.push_back({make_tag("c2sc"), 1});
    } else if (real_small_caps && format.caps == Caps::SmallCaps) {
        params.features.push_back({make_tag("smcp"), 1});
    }
    for (const auto& f : format.features) params.features.push_back({tag_value(f.tag), f.value});
    params.language = format.language;
    params.script = run.script;
    params.scale = size / metrics.units_per_em;
    float h_scale = std::clamp(format.h_scale, 0.1f, 10.0f);
    if (!(h_scale == h_scale)) h_scale = 0.1f;
    params.h_scale = h_scale;
    params.tracking = format.size * format.tracking / 1000.0f * h_scale;
    params.uppercase = format.caps == Caps::AllCaps || run.synthetic_small_caps;

    result.size = size;
    result.baseline_offset = baseline;
    result.h_scale = h_scale;
    result.glyphs = shape_text(text, start, end, *result.face, size, params, run.level, words);

    if (format.kerning == Kerning::Optical && result.glyphs.size() >= 2) {
        float k = params.scale * h_scale;
        float target = 0.06f * size;
        float lower = -0.08f * size;
        float upper = 0.04f * size;
        hb_font_t* hb = result.face->hb_font();
        for (std::size_t i = 0; i + 1 < result.glyphs.size(); ++i) {
            ShapedGlyph& a = result.glyphs[i];
            const ShapedGlyph& b = result.glyphs[i + 1];
            if (a.cluster == b.cluster) continue;
            hb_glyph_extents_t ea{};
            hb_glyph_extents_t eb{};
            if (!hb_font_get_glyph_extents(hb, a.glyph, &ea) || !hb_font_get_glyph_extents(hb, b.glyph, &eb))
                continue;
            if (ea.width <= 0 || eb.width <= 0) continue;
            float gap = static_cast<float>(eb.x_bearing) * k + a.x_advance -
                        static_cast<float>(ea.x_bearing + ea.width) * k;
            a.x_advance += std::clamp((target - gap) * 0.5f, lower, upper);
        }
    }
    return result;
}

}  // namespace text_engine
