#include "text_engine/tab_expansion.hpp"

#include <hb.h>

#include <algorithm>
#include <cmath>

#include "text_engine/glyph_outline.hpp"
#include "text_engine/unicode_text.hpp"

namespace text_engine {
namespace {

char32_t cluster_char(std::string_view text, std::uint64_t cluster) {
    if (cluster >= text.size()) return 0;
    auto byte = static_cast<unsigned char>(text[cluster]);
    return byte < 0x80 ? byte : decode_utf8(text, cluster).ch;
}

}  // namespace

float expand_tabs(std::vector<LineRun>& runs, std::string_view text, const TabContext& tabs,
                  std::vector<TabLeader>& leaders) {
    float pen = 0.0f;
    bool any_tab = false;
    for (const auto& run : runs) {
        std::size_t from = std::min<std::size_t>(run.cut_start, text.size());
        std::size_t to = std::min<std::size_t>(std::max(run.cut_end, run.cut_start), text.size());
        if (text.substr(from, to - from).find('\t') != std::string_view::npos) any_tab = true;
    }
    // Without a tab every advance stays; only the width is wanted.
    if (!any_tab) {
        for (const auto& run : runs) {
            for (const auto& glyph : run.glyphs) pen += glyph.x_advance;
        }
        return pen;
    }
    for (std::size_t r = 0; r < runs.size(); ++r) {
        for (std::size_t g = 0; g < runs[r].glyphs.size(); ++g) {
            ShapedGlyph& glyph = runs[r].glyphs[g];
            if (cluster_char(text, glyph.cluster) != U'\t') {
                pen += glyph.x_advance;
                continue;
            }
            ChosenTab stop = next_tab_stop(tabs, pen);
            bool decimal = stop.align.kind == layout::model::TabAlignKind::Decimal;
            float following = 0.0f;
            bool done = false;
            for (std::size_t rr = r; rr < runs.size() && !done; ++rr) {
                for (std::size_t gg = rr == r ? g + 1 : 0; gg < runs[rr].glyphs.size(); ++gg) {
                    char32_t c = cluster_char(text, runs[rr].glyphs[gg].cluster);
                    if (c == U'\t' || (decimal && c == stop.align.decimal)) {
                        done = true;
                        break;
                    }
                    following += runs[rr].glyphs[gg].x_advance;
                }
            }
            float target = stop.position;
            switch (stop.align.kind) {
                case layout::model::TabAlignKind::Left:
                    break;
                case layout::model::TabAlignKind::Center:
                    target = stop.position - following / 2.0f;
                    break;
                case layout::model::TabAlignKind::Right:
                case layout::model::TabAlignKind::Decimal:
                    target = stop.position - following;
                    break;
            }
            glyph.x_advance = std::fmax(target - pen, 0.0f);
            if (stop.leader) leaders.push_back({runs[r].run, pen, pen + glyph.x_advance, *stop.leader});
            pen += glyph.x_advance;
        }
    }
    return pen;
}

std::optional<GlyphRun> leader_glyph_run(const TabLeader& leader, const ShapedParagraph& shaped,
                                         float origin) {
    if (leader.run >= shaped.runs.size()) return std::nullopt;
    const ShapedRun& run = shaped.runs[leader.run];
    if (!run.font || !run.face) return std::nullopt;
    auto glyph = glyph_for_char(run.font, leader.leader);
    if (!glyph) return std::nullopt;
    float units = static_cast<float>(hb_font_get_glyph_h_advance(run.face->hb_font(), *glyph));
    float b = units * run.size / run.font->metrics.units_per_em * run.h_scale;
    if (std::isnan(b) || b < 0.05f * run.size) return std::nullopt;
    GlyphRun out;
    out.font = run.font;
    out.style = run.span;
    out.size = run.size;
    out.h_scale = run.h_scale;
    out.paint = run.span < shaped.spans.size() ? shaped.spans[run.span].style.paint : 0;
    out.rtl = 0;
    out.rise = run.baseline_offset;
    float limit = origin + leader.x1 - b / 2.0f;
    std::vector<PlacedGlyph> glyphs;
    for (int k = 0; k < 4096; ++k) {
        float x = origin + leader.x0 + b / 2.0f + static_cast<float>(k) * b;
        if (x + b > limit) break;
        glyphs.push_back({static_cast<std::uint32_t>(run.start), *glyph, x, b});
    }
    if (glyphs.empty()) return std::nullopt;
    out.glyphs = GlyphList(std::move(glyphs));
    return out;
}

}  // namespace text_engine
