#include "text_engine/line_content.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "text_engine/break_items.hpp"
#include "text_engine/line_run.hpp"
#include "text_engine/run_slice.hpp"
#include "text_engine/tab_expansion.hpp"
#include "text_engine/unicode_text.hpp"

namespace text_engine {
namespace {

using layout::model::AlignKind;

bool stretches_with_words(char32_t c) {
    if (c == 0x20) return true;
    if (c < 0x80) return false;
    if (c == 0x85 || c == 0x2007 || c == 0x2028 || c == 0x2029 || c == 0x202F) return false;
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

char32_t cluster_char(std::string_view text, std::uint64_t cluster) {
    if (cluster >= text.size()) return 0;
    auto byte = static_cast<unsigned char>(text[cluster]);
    return byte < 0x80 ? byte : decode_utf8(text, cluster).ch;
}

void visual_order(std::vector<LineRun>& runs) {
    if (runs.empty()) return;
    std::uint8_t highest = 0;
    std::uint8_t lowest_odd = 255;
    for (const auto& r : runs) {
        highest = std::max(highest, r.level);
        if (r.level % 2 == 1) lowest_odd = std::min(lowest_odd, r.level);
    }
    if (lowest_odd == 255) return;
    for (int level = highest; level >= lowest_odd; --level) {
        std::size_t i = 0;
        while (i < runs.size()) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < runs.size() && runs[j].level >= level) ++j;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                         runs.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
}

void sort_offsets(std::vector<std::uint64_t>& offsets) {
    // Runs come in cluster order, forwards or backwards; only mixed orders need sorting.
    if (std::is_sorted(offsets.rbegin(), offsets.rend())) std::reverse(offsets.begin(), offsets.end());
    if (std::is_sorted(offsets.begin(), offsets.end())) {
        // already in order
    } else if (offsets.size() <= 20) {
        for (std::size_t i = 1; i < offsets.size(); ++i) {
            for (std::size_t j = i; j > 0 && offsets[j] < offsets[j - 1]; --j)
                std::swap(offsets[j], offsets[j - 1]);
        }
    } else {
        std::sort(offsets.begin(), offsets.end());
    }
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
}

struct SpanScratch {
    std::vector<std::uint64_t> offsets;
    std::vector<std::size_t> bounds;
};

void append_cluster_spans(std::string_view text, const LineRun& run, const std::vector<PlacedGlyph>& placed,
                          std::uint64_t line_end, SpanScratch& scratch, std::vector<ClusterSpan>& out) {
    std::vector<std::uint64_t>& offsets = scratch.offsets;
    std::vector<std::size_t>& bounds = scratch.bounds;
    // Glyphs in cluster order (left-to-right runs) give each extent's end as the next extent's start.
    bool ascending =
        std::is_sorted(placed.begin(), placed.end(),
                       [](const PlacedGlyph& a, const PlacedGlyph& b) { return a.cluster < b.cluster; });
    offsets.clear();
    if (!ascending) {
        for (const auto& g : placed) offsets.push_back(g.cluster);
        sort_offsets(offsets);
    }
    bool rtl = run.level % 2 == 1;
    std::uint64_t limit = std::max(run.cut_end, line_end);
    std::size_t i = 0;
    while (i < placed.size()) {
        std::uint64_t c = placed[i].cluster;
        float x0 = placed[i].x;
        float x1 = placed[i].x + placed[i].advance;
        std::size_t j = i + 1;
        while (j < placed.size() && placed[j].cluster == c) {
            x0 = std::min(x0, placed[j].x);
            x1 = std::max(x1, placed[j].x + placed[j].advance);
            ++j;
        }
        i = j;
        if (!(c < limit || c == run.cut_start)) continue;
        std::uint64_t fallback = std::max(c, run.cut_end);
        bool has_next = false;
        std::uint64_t next = 0;
        if (ascending) {
            has_next = j < placed.size();
            if (has_next) next = placed[j].cluster;
        } else {
            auto found = std::upper_bound(offsets.begin(), offsets.end(), c);
            has_next = found != offsets.end();
            if (has_next) next = *found;
        }
        std::uint64_t c_end = (has_next && next < fallback) ? next : fallback;
        c_end = std::min<std::uint64_t>(c_end, text.size());
        if (c_end <= c + 1) {  // the common case: one character, one caret
            out.push_back({static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(c_end), x0, x1,
                           static_cast<std::uint8_t>(rtl ? 1 : 0)});
            continue;
        }
        // Plain ASCII (without CR LF) is one cluster a byte; anything else asks the segmenter.
        bounds.clear();
        std::string_view range = text.substr(c, c_end - c);
        bool simple = std::all_of(range.begin(), range.end(), [](char ch) {
            return static_cast<unsigned char>(ch) < 0x80 && ch != '\r';
        });
        if (simple) {
            for (std::size_t b = 0; b <= range.size(); ++b) bounds.push_back(b);
        } else {
            bounds = grapheme_boundaries(range);
        }
        std::size_t k = bounds.size() >= 2 ? bounds.size() - 1 : 1;
        float share = (x1 - x0) / static_cast<float>(k);
        std::size_t first = out.size();
        for (std::size_t g = 0; g < k; ++g) {
            auto gs = static_cast<std::uint32_t>(bounds.size() >= 2 ? c + bounds[g] : c);
            auto ge = static_cast<std::uint32_t>(bounds.size() >= 2 ? c + bounds[g + 1] : c_end);
            float fg = static_cast<float>(g);
            if (rtl) {
                out.push_back({gs, ge, x1 - share * (fg + 1.0f), x1 - share * fg, 1});
            } else {
                out.push_back({gs, ge, x0 + share * fg, x0 + share * (fg + 1.0f), 0});
            }
        }
        if (rtl) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    }
}

// Most lines have one glyph a character: their caret spans follow from the glyphs, and the line keeps
// none of its own. The others keep the spans as they were made.
void keep_spans_unless_derived(ComposedLine& line, std::size_t first_run,
                               const std::vector<ClusterSpan>& spans,
                               const std::vector<std::size_t>& run_spans) {
    bool same = true;
    std::size_t from = 0;
    for (std::size_t r = 0; r < run_spans.size() && same; ++r) {
        GlyphRun& run = line.glyph_runs[first_run + r];
        run.caret_end = run_spans[r] > from ? spans[run_spans[r] - 1].end : 0;
        std::size_t at = from;
        same = for_each_glyph_span(run,
                                   [&](const ClusterSpan& a) {
                                       if (at == run_spans[r]) return false;
                                       const ClusterSpan& b = spans[at++];
                                       return a.start == b.start && a.end == b.end && a.x0 == b.x0 &&
                                              a.x1 == b.x1 && a.rtl == b.rtl;
                                   }) &&
               at == run_spans[r];
        from = run_spans[r];
    }
    for (std::size_t r = 0; r < run_spans.size(); ++r) line.glyph_runs[first_run + r].caret_spans = same;
    if (!same) line.clusters.insert(line.clusters.end(), spans.begin(), spans.end());
}

void cut_runs(const ShapedParagraph& shaped, const LineContentInput& input, std::vector<LineRun>& runs,
              std::vector<std::vector<ShapedGlyph>>& spare) {
    std::string_view text = shaped.text;
    const std::uint64_t ls = input.start;
    const std::uint64_t le = input.end;
    for (auto& old : runs) spare.push_back(std::move(old.glyphs));
    runs.clear();
    for (std::size_t r = 0; r < shaped.runs.size(); ++r) {
        const ShapedRun& run = shaped.runs[r];
        if (!(run.start < std::max(ls, le) && run.end > ls)) continue;
        LineRun cut;
        cut.run = r;
        cut.level = run.level;
        cut.cut_start = std::max(ls, run.start);
        cut.cut_end = std::min(run.end, le);
        if (!spare.empty()) {
            cut.glyphs = std::move(spare.back());
            spare.pop_back();
        }
        slice_shaped_run(run, text, ls, le, cut.glyphs);
        if (input.hyphenated && run.start < le && le <= run.end) {
            auto hyphen = shape_hyphen(run);
            for (auto& g : hyphen) {
                g.cluster = le;
                g.unsafe_to_break = false;
            }
            auto at = run.level % 2 == 1 ? cut.glyphs.begin() : cut.glyphs.end();
            cut.glyphs.insert(at, hyphen.begin(), hyphen.end());
        }
        runs.push_back(std::move(cut));
    }
}

// Returns the natural width. The spaces before the line's last TAB keep their desired width: its stop
// holds what follows still, and the breaker's ratio is worked out from the spaces after it.
float space_words(std::vector<LineRun>& runs, std::string_view text, const LineContentInput& input) {
    const std::uint64_t le = input.end;
    const layout::model::Spacing& spacing = *input.spacing;
    float d = std::max(spacing.word_desired, 0.01f);
    float g = input.ratio >= 0.0f ? spacing.word_max - d : d - spacing.word_min;
    float factor = d + input.ratio * std::max(g, 0.0f);
    const std::size_t ls = std::min<std::size_t>(input.start, text.size());
    const std::size_t tab = text.substr(ls, std::clamp<std::size_t>(le, ls, text.size()) - ls).rfind('\t');
    const std::uint64_t adjusted_from = tab == std::string_view::npos ? 0 : ls + tab + 1;
    float width = 0.0f;
    for (auto& run : runs) {
        for (auto& glyph : run.glyphs) {
            if (glyph.cluster < le && stretches_with_words(cluster_char(text, glyph.cluster)))
                glyph.x_advance *= glyph.cluster >= adjusted_from ? factor : d;
            width += glyph.x_advance;
        }
    }
    return width;
}

// Where letter spacing starts: after the line's last TAB in visual order, whose stop holds still
// what comes before it; {0, 0} when the line has none.
std::pair<std::size_t, std::size_t> after_last_tab(const std::vector<LineRun>& runs, std::string_view text) {
    for (std::size_t r = runs.size(); r-- > 0;) {
        const auto& glyphs = runs[r].glyphs;
        for (std::size_t g = glyphs.size(); g-- > 0;)
            if (cluster_char(text, glyphs[g].cluster) == U'\t') return {r, g + 1};
    }
    return {0, 0};
}

void space_letters(std::vector<LineRun>& runs, std::string_view text, const LineContentInput& input,
                   float width) {
    const layout::model::Spacing& spacing = *input.spacing;
    if (!input.justified || width >= input.available - 0.01f || spacing.letter_max <= 0.0f) return;
    // Past a tab the room left is what the tabs leave, and only the letters after the last one
    // move the line's end.
    const auto [first_run, first_glyph] = after_last_tab(runs, text);
    if (first_run != 0 || first_glyph != 0) {
        std::vector<LineRun> tabbed = runs;
        std::vector<TabLeader> leaders;
        width = expand_tabs(tabbed, text, *input.tabs, leaders);
        if (width >= input.available - 0.01f) return;
    }
    auto glyphs_from = [&](std::size_t r) { return r == first_run ? first_glyph : 0; };
    std::size_t clusters = 0;
    for (std::size_t r = first_run; r < runs.size(); ++r) {
        const auto& glyphs = runs[r].glyphs;
        for (std::size_t i = glyphs_from(r); i < glyphs.size(); ++i) {
            if (i == glyphs_from(r) || glyphs[i].cluster != glyphs[i - 1].cluster) ++clusters;
        }
    }
    if (clusters < 2) return;
    float extra = std::min((input.available - width) / static_cast<float>(clusters - 1),
                           input.max_size * spacing.letter_max);
    LineRun* last = nullptr;
    for (std::size_t r = first_run; r < runs.size(); ++r) {
        auto& glyphs = runs[r].glyphs;
        for (std::size_t i = glyphs_from(r); i < glyphs.size(); ++i) {
            bool last_of_cluster = i + 1 == glyphs.size() || glyphs[i + 1].cluster != glyphs[i].cluster;
            if (last_of_cluster) glyphs[i].x_advance += extra;
        }
        if (glyphs.size() > glyphs_from(r)) last = &runs[r];
    }
    if (last != nullptr) last->glyphs.back().x_advance -= extra;
}

// Each run from the pen on, with its cluster spans and its underline and strikethrough.
void place_runs(const ShapedParagraph& shaped, const std::vector<LineRun>& runs, std::uint64_t le, float pen,
                ComposedLine& line, SpanScratch& scratch, std::vector<ClusterSpan>& spans,
                std::vector<std::size_t>& run_spans) {
    std::string_view text = shaped.text;
    for (const auto& cut : runs) {
        const ShapedRun& run = shaped.runs[cut.run];
        GlyphRun out;
        std::vector<PlacedGlyph> placed;
        std::vector<float> rises;
        placed.reserve(cut.glyphs.size());
        float run_start = pen;
        for (const auto& glyph : cut.glyphs) {
            placed.push_back({static_cast<std::uint32_t>(glyph.cluster), glyph.glyph, pen + glyph.x_offset,
                              glyph.x_advance});
            if (glyph.y_offset != 0.0f) rises.resize(cut.glyphs.size(), 0.0f);
            pen += glyph.x_advance;
        }
        if (!rises.empty())
            for (std::size_t i = 0; i < cut.glyphs.size(); ++i) rises[i] = cut.glyphs[i].y_offset;
        append_cluster_spans(text, cut, placed, le, scratch, spans);
        out.glyphs = GlyphList(std::move(placed), std::move(rises));
        out.rise = run.baseline_offset;
        run_spans.push_back(spans.size());
        bool style_valid = run.span < shaped.spans.size();
        if (style_valid && run.font) {
            const auto& format = shaped.spans[run.span].style;
            const FaceMetrics& metrics = run.font->metrics;
            float m = run.size / metrics.units_per_em;
            if (format.underline) {
                line.decorations.push_back({run_start, pen,
                                            m * metrics.underline_thickness / 2.0f -
                                                m * metrics.underline_position + run.baseline_offset,
                                            m * metrics.underline_thickness, format.paint, 0});
            }
            if (format.strikethrough) {
                line.decorations.push_back({run_start, pen,
                                            m * metrics.strikeout_thickness / 2.0f -
                                                m * metrics.strikeout_position + run.baseline_offset,
                                            m * metrics.strikeout_thickness, format.paint, 1});
            }
        }
        out.font = run.font;
        out.style = run.span;
        out.size = run.size;
        out.h_scale = run.h_scale;
        out.paint = style_valid ? shaped.spans[run.span].style.paint : 0;
        out.rtl = cut.level % 2;
        line.glyph_runs.push_back(std::move(out));
    }
}

}  // namespace

LineAlignment line_alignment_of(const layout::model::Align& align) {
    switch (align.kind) {
        case AlignKind::Left:
            return LineAlignment::Left;
        case AlignKind::Center:
            return LineAlignment::Center;
        case AlignKind::Right:
            return LineAlignment::Right;
        case AlignKind::Justify:
            break;
    }
    switch (align.last_line) {
        case AlignKind::Center:
            return LineAlignment::JustifyLastCenter;
        case AlignKind::Right:
            return LineAlignment::JustifyLastRight;
        case AlignKind::Justify:
            return LineAlignment::JustifyAll;
        case AlignKind::Left:
            break;
    }
    return LineAlignment::JustifyLastLeft;
}

void build_line_content(const ShapedParagraph& shaped, const LineContentInput& input, ComposedLine& line) {
    std::string_view text = shaped.text;
    const std::uint64_t ls = input.start;
    const std::uint64_t le = input.end;

    // 1. The runs cut to the line, with the hyphen of a hyphenated line. The lists are kept on the thread
    // from line to line, their room reused.
    thread_local std::vector<LineRun> runs;
    thread_local std::vector<std::vector<ShapedGlyph>> spare;
    cut_runs(shaped, input, runs, spare);

    // 2. Word spacing on every line; 3. the natural width.
    const float width = space_words(runs, text, input);

    // 4. Visual order of the runs.
    visual_order(runs);

    // 5. Letter spacing on a justified line still short after word spacing.
    space_letters(runs, text, input, width);

    // 6. Tabs; the pen's end is the width aligned.
    std::vector<TabLeader> leaders;
    float w = expand_tabs(runs, text, *input.tabs, leaders);

    // 7. Alignment offset.
    float offset = 0.0f;
    if (input.alignment == LineAlignment::Center) offset = (input.available - w) / 2.0f;
    if (input.alignment == LineAlignment::Right) offset = input.available - w;

    // 8. Placement, cluster spans and decorations.
    float pen = input.origin + offset;
    line.glyph_runs.reserve(runs.size() + leaders.size());
    thread_local SpanScratch scratch;
    thread_local std::vector<ClusterSpan> spans;
    thread_local std::vector<std::size_t> run_spans;  // where each run's spans end
    spans.clear();
    run_spans.clear();
    const std::size_t first_run = line.glyph_runs.size();
    place_runs(shaped, runs, le, pen, line, scratch, spans, run_spans);

    keep_spans_unless_derived(line, first_run, spans, run_spans);

    // 11. Leaders after every run.
    for (const auto& leader : leaders) {
        if (auto run = leader_glyph_run(leader, shaped, input.origin + offset))
            line.glyph_runs.push_back(std::move(*run));
    }

    // 12. An empty line still carries a caret position.
    if (runs.empty()) {
        float x = input.origin;
        bool rtl = shaped.base_level % 2 == 1;
        if (input.alignment == LineAlignment::Center) x += input.available / 2.0f;
        if (input.alignment == LineAlignment::Right || rtl) x += input.available;
        line.clusters.push_back({static_cast<std::uint32_t>(ls), static_cast<std::uint32_t>(ls), x, x,
                                 static_cast<std::uint8_t>(rtl ? 1 : 0)});
    }
}

}  // namespace text_engine
