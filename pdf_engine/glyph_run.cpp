#include <algorithm>
#include <cmath>

#include "pdf_engine/font_embed.hpp"
#include "pdf_engine/pdf_syntax.hpp"

namespace pdf_engine {

namespace {

void begin(std::string& content) {
    if (!content.empty()) content += '\n';
}

void line(std::string& content, std::string_view text) {
    begin(content);
    content += text;
}

void record(std::vector<std::size_t>& list, std::size_t index) {
    if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
}

}  // namespace

void write_glyph_run(PdfResources& resources, std::string& content, ResourceUsage& usage,
                     const GlyphRunNode& run) {
    const float s = run.size;
    if (run.glyphs.empty() || !std::isfinite(s) || !(s > 0)) return;
    const FontMetrics& metrics = font_metrics(resources, run.font);
    if (!metrics.usable) return;
    auto advance_em = [&](std::uint16_t glyph) {
        return glyph < metrics.glyph_count && glyph < metrics.advances.size()
                   ? metrics.advances[glyph] / metrics.units_per_em
                   : 0.0f;
    };
    record(usage.fonts, run.font);
    const float hs =
        std::isfinite(run.horizontal_scale) && run.horizontal_scale > 0 ? run.horizontal_scale : 1.0f;
    const double t = run.skew ? std::tan(*run.skew * 0.017453292) : 0.0;
    const std::string font_name = "F" + std::to_string(run.font);

    line(content, "q");
    set_color(resources, content, usage, run.color, false);
    if (run.synthetic_bold) {
        set_color(resources, content, usage, run.color, true);
        begin(content);
        write_number(content, pdf_length(0.03 * s));
        content += " w";
    }
    line(content, "BT");
    line(content, "/" + font_name + " 1 Tf");
    if (run.synthetic_bold) line(content, "2 Tr");

    FontSubset& subset = resources.font_subsets[run.font];
    if (subset.remapper.old_ids().empty()) subset.remapper.map(0);

    const auto& [a, b, c, d, e, f] = run.transform;
    const double scale = static_cast<double>(s) * hs;
    for (std::size_t start = 0; start < run.glyphs.size();) {
        const float baseline = run.glyphs[start].y;
        std::size_t end = start + 1;
        while (end < run.glyphs.size() && std::fabs(run.glyphs[end].y - baseline) < 0.001f) ++end;

        const double x = run.glyphs[start].x, y = baseline;
        const double matrix[6] = {scale * a,         scale * b,         t * s * a - s * c,
                                  t * s * b - s * d, c * y + a * x + e, d * y + b * x + f};
        begin(content);
        for (double value : matrix) {
            write_number(content, pdf_coordinate(value));
            content += ' ';
        }
        content += "Tm";

        begin(content);
        content += '[';
        for (std::size_t i = start; i < end; ++i) {
            const GlyphRecord& glyph = run.glyphs[i];
            subset.remapper.map(glyph.glyph);
            // The subset keeps the font's own glyph numbering, so the glyph id is the character code.
            if (!glyph.text.empty()) subset.texts.try_emplace(glyph.glyph, glyph.text);
            if (i > start) {
                const GlyphRecord& previous = run.glyphs[i - 1];
                const double expected = previous.x + advance_em(previous.glyph) * scale;
                const double adjustment = (expected - glyph.x) * 1000.0 / scale;
                if (std::isfinite(adjustment) && std::fabs(adjustment) > 0.01) {
                    write_number(content, pdf_coordinate(adjustment));
                    content += ' ';
                }
            }
            const char code[2] = {static_cast<char>(glyph.glyph >> 8), static_cast<char>(glyph.glyph & 0xFF)};
            write_string(content, std::string_view(code, 2));
            if (i + 1 < end) content += ' ';
        }
        content += "] TJ";
        start = end;
    }
    line(content, "ET");
    line(content, "Q");
}

}  // namespace pdf_engine
