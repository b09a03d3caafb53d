#include "text_engine/paragraph_layout.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "text_engine/font_lookup.hpp"
#include "text_engine/line_breaking.hpp"
#include "text_engine/line_content.hpp"
#include "text_engine/line_slots.hpp"
#include "text_engine/unicode_text.hpp"

namespace text_engine {
namespace {

using layout::model::LeadingKind;
using layout::model::TextFormat;

bool overlaps(std::uint64_t start, std::uint64_t end, std::uint64_t a, std::uint64_t b) {
    return start < b && std::max(end, start + 1) > a;
}

float largest_size(const std::vector<StyledRun>& spans, std::uint64_t a, std::uint64_t b) {
    float size = 0.0f;
    std::uint64_t from = 0;
    for (const auto& span : spans) {
        if (overlaps(from, span.end, a, b)) size = std::max(size, span.style.size);
        from = span.end;
    }
    if (!(size > 0.0f) && !spans.empty()) size = spans.back().style.size;
    return std::max(size, 1.0f);
}

float line_height_for(const layout::model::ParaStyle& style, float size) {
    if (style.leading.kind == LeadingKind::Fixed) return std::max(style.leading.value, 0.1f);
    return size * std::clamp(style.leading.value, 0.5f, 10.0f);
}

// Ascent, descent and line height of text[a, b).
LineMetrics metrics_of(const ShapedParagraph& shaped, const layout::model::ParaStyle& style, std::uint64_t a,
                       std::uint64_t b) {
    float ascent = 0.0f;
    float descent = 0.0f;
    for (const auto& run : shaped.runs) {
        if (!overlaps(run.start, run.end, a, b)) continue;
        const TextFormat* format = run.span < shaped.spans.size() ? &shaped.spans[run.span].style : nullptr;
        if (format != nullptr && format->object) {
            float h = format->object->second;
            h = std::isfinite(h) ? std::clamp(h, 0.0f, 100000.0f) : 0.0f;
            ascent = std::max(ascent, h - run.baseline_offset);
            continue;
        }
        if (!run.font) continue;
        float m = run.size / run.font->metrics.units_per_em;
        ascent = std::max(ascent, m * run.font->metrics.ascent - run.baseline_offset);
        descent = std::max(descent, run.baseline_offset + m * run.font->metrics.descent);
    }
    if (ascent == 0.0f && descent == 0.0f && !shaped.runs.empty() && shaped.runs.front().font) {
        const ShapedRun& first = shaped.runs.front();
        float m = first.size / first.font->metrics.units_per_em;
        ascent = m * first.font->metrics.ascent;
        descent = m * first.font->metrics.descent;
    }
    float size = largest_size(shaped.spans, a, b);
    if (!(ascent + descent > 0.0f)) {
        ascent = 0.8f * size;
        descent = 0.2f * size;
    }
    return LineMetrics{ascent, descent, line_height_for(style, size)};
}

struct DropCapLayout {
    ShapedParagraph shaped;
    std::uint64_t end = 0;  // byte offset after the drop-cap characters
    std::uint64_t lines = 0;
    float width = 0.0f;
};

std::optional<DropCapLayout> make_drop_cap(const ParagraphInput& paragraph, float line_height,
                                           FontCollection& fonts) {
    const auto& setting = paragraph.style.drop_cap;
    if (!setting || setting->lines < 2 || setting->chars < 1) return std::nullopt;
    const std::string& text = paragraph.text;
    auto bounds = grapheme_boundaries(text);
    std::size_t clusters = bounds.size() - 1;
    if (text.empty() || clusters <= setting->chars) return std::nullopt;
    std::uint64_t end = bounds[setting->chars];
    if (end >= text.size()) return std::nullopt;

    const TextFormat* base = nullptr;
    for (const auto& span : paragraph.spans) {
        if (span.end != 0) {
            base = &span.style;
            break;
        }
    }
    if (base == nullptr && !paragraph.spans.empty()) base = &paragraph.spans.back().style;
    if (base == nullptr) base = &layout::model::default_text_format();
    FontHandle font = find_font(fonts, *base);
    if (!font || !(font->metrics.cap_height > 0.0f)) return std::nullopt;
    float cap = base->size * font->metrics.cap_height / font->metrics.units_per_em;
    if (!(cap > 0.0f)) return std::nullopt;
    float target = cap + static_cast<float>(setting->lines - 1) * line_height;

    ParagraphInput enlarged;
    enlarged.style = paragraph.style;
    TextFormat big = *base;
    big.size = base->size * target / cap;
    push_styled_text(enlarged, std::string_view(text).substr(0, end), big);
    std::uint64_t from = 0;
    float follower_size = layout::model::default_text_format().size;
    bool follower_found = false;
    for (const auto& span : paragraph_spans(paragraph)) {
        if (!follower_found && span.end > end) {
            follower_size = span.style.size;
            follower_found = true;
        }
        if (span.end > end) {
            std::uint64_t a = std::max(from, end);
            push_styled_text(enlarged, std::string_view(text).substr(a, span.end - a), span.style);
        }
        from = span.end;
    }
    DropCapLayout out;
    out.shaped = shape_paragraph(enlarged, fonts);
    out.end = end;
    out.lines = setting->lines;
    out.width = out.shaped.positions[end] - out.shaped.positions[0] + 0.15f * follower_size;
    return out;
}

bool text_has_tab(std::string_view text, std::uint64_t from) {
    return text.substr(std::min<std::size_t>(from, text.size())).find('\t') != std::string_view::npos;
}

std::vector<LineMetrics> line_metrics(const std::vector<BreakLine>& lines, const ShapedParagraph& shaped,
                                      const layout::model::ParaStyle& style) {
    std::vector<LineMetrics> out;
    out.reserve(lines.size());
    for (const auto& line : lines)
        out.push_back(metrics_of(shaped, style, line.start, std::max(line.end, line.start + 1)));
    return out;
}

bool same_slot(const LineSlot& a, const LineSlot& b) {
    return a.found == b.found && a.region == b.region && a.x0 == b.x0 && a.x1 == b.x1;
}

// The keep rules: none, or the line that must start the next region.
std::optional<std::uint64_t> keep_relayout(const layout::model::Keep& keep,
                                           const std::vector<LineSlot>& slots, bool has_position) {
    std::size_t n = slots.size();
    std::size_t s = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (!slots[0].found || !slots[i].found || slots[i].region != slots[0].region) {
            s = i;
            break;
        }
    }
    if (s == 0) return std::nullopt;
    std::size_t orphans = std::max<std::size_t>(keep.orphans, 1);
    std::size_t widows = std::max<std::size_t>(keep.widows, 1);
    if (keep.together && has_position) return 0;
    if (!keep.together && has_position && s < orphans) return 0;
    std::size_t m = 0;
    for (std::size_t i = s; i < n && slots[i].found && slots[i].region == slots[s].region; ++i) ++m;
    if (m >= widows || n <= widows || s + m != n) return std::nullopt;
    std::size_t k = n - widows;
    if (k < orphans) return std::nullopt;
    return k;
}

// The position-independent part; `shaped` is left empty unless the paragraph has a drop cap, whose
// enlarged text it then holds.
PreparedParagraph prepare_from(const ParagraphInput& paragraph, const ShapedParagraph& shaped_input,
                               FontCollection& fonts, const HyphenationContext& hyphenation) {
    PreparedParagraph out;
    const layout::model::ParaStyle& style = paragraph.style;
    std::uint64_t text_end = std::max<std::uint64_t>(shaped_input.text.size(), 1);
    out.defaults = metrics_of(shaped_input, style, 0, text_end);
    if (auto drop_cap = make_drop_cap(paragraph, out.defaults.line_height, fonts)) {
        out.has_drop_cap = true;
        out.start = drop_cap->end;
        out.drop_cap_lines = drop_cap->lines;
        out.drop_cap_end = drop_cap->end;
        out.drop_cap_width = drop_cap->width;
        out.shaped = std::move(drop_cap->shaped);
    }
    const ShapedParagraph& shaped = out.has_drop_cap ? out.shaped : shaped_input;
    if (auto first_pass = first_pass_break_items(shaped, out.start, style)) {
        out.items = std::move(*first_pass);
        out.word_points_left_out = true;
        out.hyphenation = hyphenation;
    } else {
        out.items = build_break_items(shaped, out.start, style, hyphenation);
    }
    return out;
}

// Where a line of a paragraph justified with its last line aligned goes when it is not stretched: the
// last line, and a line ended by a forced break.
LineAlignment unjustified(LineAlignment alignment) {
    switch (alignment) {
        case LineAlignment::JustifyLastCenter:
            return LineAlignment::Center;
        case LineAlignment::JustifyLastRight:
            return LineAlignment::Right;
        default:
            return LineAlignment::Left;
    }
}

float largest_span_size(const std::vector<StyledRun>& spans) {
    float max_size = 0.0f;
    for (const auto& span : spans) max_size = std::max(max_size, span.style.size);
    return max_size;
}

BreakerContext breaker_context(const layout::model::ParaStyle& style, const ShapedParagraph& shaped,
                               const PreparedParagraph& prepared) {
    BreakerContext context;
    context.indent_left = style.indent_left;
    context.indent_right = style.indent_right;
    context.indent_first = style.indent_first;
    context.drop_cap_lines = prepared.has_drop_cap ? prepared.drop_cap_lines : 0;
    context.drop_cap_width = prepared.has_drop_cap ? prepared.drop_cap_width : 0.0f;
    context.first_fit =
        style.composer == layout::model::Composer::SingleLine || text_has_tab(shaped.text, prepared.start);
    context.tabs = sorted_tab_stops(style.tabs, style.default_tab);
    context.max_consecutive = style.hyphenation.max_consecutive;
    context.text = shaped.text;
    context.positions = &shaped.positions;
    if (prepared.word_points_left_out) {
        context.with_word_points = [&style, &shaped, &prepared] {
            return build_break_items(shaped, prepared.start, style, prepared.hyphenation);
        };
    }
    return context;
}

// The breaks chosen ahead when the slots give every line the breaker asks about the same width.
std::vector<BreakLine> choose_breaks(const PreparedParagraph& prepared, const BreakerContext& context,
                                     LineSlots& slots) {
    bool same = !prepared.guessed_lines.empty();
    for (std::size_t n = 0; n < prepared.guessed_widths.size() && same; ++n)
        same = break_line_width(context, slots, n) == prepared.guessed_widths[n];
    if (same) return prepared.guessed_lines;
    return break_paragraph(prepared.items, context, slots);
}

struct DropCapPlace {
    std::uint64_t lines = 0;
    std::uint64_t end = 0;
    float width = 0.0f;
};

// Breaks the paragraph into lines, and sets the slots' metrics to theirs. Lines taller or shorter than
// the defaults may land elsewhere, beside a wrap of another width: breaks again while they do, so that
// no line is set in a slot narrower than the one it was broken for.
std::vector<BreakLine> settle_breaks(const PreparedParagraph& prepared, const BreakerContext& context,
                                     LineSlots& slots, const ShapedParagraph& shaped,
                                     const layout::model::ParaStyle& style) {
    constexpr int kMostPasses = 8;
    auto lines = choose_breaks(prepared, context, slots);
    std::vector<LineSlot> broken_for;
    for (int pass = 1; !lines.empty(); ++pass) {
        broken_for.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) broken_for.push_back(line_slot(slots, i));
        slots.reset_cache();
        std::vector<LineMetrics> metrics = line_metrics(lines, shaped, style);
        // From the third pass on each line keeps the tallest metrics it was given, so that the slots
        // settle rather than swing between two sets of breaks.
        if (pass >= 3) {
            for (std::size_t i = 0; i < metrics.size() && i < slots.metrics.size(); ++i) {
                const LineMetrics& before = slots.metrics[i];
                metrics[i] = LineMetrics{std::max(metrics[i].ascent, before.ascent),
                                         std::max(metrics[i].descent, before.descent),
                                         std::max(metrics[i].line_height, before.line_height)};
            }
        }
        slots.metrics = std::move(metrics);
        bool equal = true;
        for (std::size_t i = 0; i < lines.size() && equal; ++i)
            equal = same_slot(broken_for[i], line_slot(slots, i));
        if (equal || pass == kMostPasses) break;
        lines = choose_breaks(prepared, context, slots);
    }
    return lines;
}

// Puts the drop cap ahead of the first line's own runs, its spans standing for its runs.
void add_drop_cap(const ShapedParagraph& shaped, const LineContentInput& input, const DropCapPlace& drop_cap,
                  float origin, float baseline, ComposedLine& line) {
    ComposedLine cap;
    LineContentInput cap_input = input;
    cap_input.start = 0;
    cap_input.end = drop_cap.end;
    cap_input.hyphenated = false;
    cap_input.justified = false;
    cap_input.ratio = 0.0f;
    cap_input.alignment = LineAlignment::Left;
    cap_input.origin = origin;
    build_line_content(shaped, cap_input, cap);
    // The cap stands on the baseline of its last line.
    const float drop = baseline - line.baseline;
    for (auto& run : cap.glyph_runs) run.rise += drop;
    for (auto& decoration : cap.decorations) decoration.y += drop;
    std::vector<ClusterSpan> spans;
    for (const auto& run : cap.glyph_runs) {
        if (run.glyphs.empty()) continue;
        float pen_start = run.glyphs.front().x;
        float pen_end = pen_start;
        for (const auto& g : run.glyphs) pen_end = std::max(pen_end, g.x + g.advance);
        spans.push_back({std::min(run.glyphs.front().cluster, run.glyphs.back().cluster),
                         static_cast<std::uint32_t>(drop_cap.end), pen_start, pen_end, run.rtl});
    }
    // The cap's spans stand for its runs, ahead of the line's own.
    for (auto& run : cap.glyph_runs) run.caret_spans = false;
    keep_line_clusters(line);
    line.glyph_runs.insert(line.glyph_runs.begin(), std::make_move_iterator(cap.glyph_runs.begin()),
                           std::make_move_iterator(cap.glyph_runs.end()));
    line.clusters.insert(line.clusters.begin(), spans.begin(), spans.end());
    line.decorations.insert(line.decorations.begin(), cap.decorations.begin(), cap.decorations.end());
    line.start = 0;
}

// What the content of line i of `count` is made from, in its slot.
LineContentInput content_input(const layout::model::ParaStyle& style, const BreakerContext& context,
                               const BreakLine& b, const LineSlot& slot, std::size_t i, std::size_t count,
                               const std::optional<DropCapPlace>& drop_cap, float max_size,
                               LineAlignment alignment) {
    const float indent = (i == 0 ? style.indent_first : 0.0f) + style.indent_left +
                         (drop_cap && i < drop_cap->lines ? drop_cap->width : 0.0f);
    const bool last = i + 1 == count;
    bool justified = false;
    LineAlignment line_alignment = alignment;
    if (alignment == LineAlignment::JustifyAll) {
        justified = true;
        if (last) line_alignment = LineAlignment::Left;
    } else if (alignment < LineAlignment::JustifyAll) {
        justified = !last && b.forced == 0;
        if (!justified) line_alignment = unjustified(alignment);
    }
    LineContentInput input;
    input.start = b.start;
    input.end = b.end;
    input.hyphenated = b.hyphenated != 0;
    input.justified = justified;
    // A line the breaker could fit only by shrinking its spaces gets them shrunk, justified or not.
    input.ratio = justified ? b.ratio : std::min(b.ratio, 0.0f);
    input.available = std::max(slot.x1 - slot.x0 - indent - style.indent_right, 1.0f);
    input.alignment = line_alignment;
    input.origin = slot.x0 + indent;
    input.max_size = max_size;
    input.spacing = &style.spacing;
    input.tabs = &context.tabs;
    return input;
}

bool same_bits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Line i's content made ahead, when it was made from this very input; the tab stops are the
// paragraph's in both.
const ComposedLine* built_line(const PreparedParagraph& prepared, std::size_t i,
                               const LineContentInput& input) {
    if (i >= prepared.built_lines.size()) return nullptr;
    const LineContentInput& made = prepared.built_lines[i].input;
    const bool same = made.start == input.start && made.end == input.end &&
                      made.hyphenated == input.hyphenated && made.justified == input.justified &&
                      same_bits(made.ratio, input.ratio) && same_bits(made.available, input.available) &&
                      made.alignment == input.alignment && same_bits(made.origin, input.origin) &&
                      same_bits(made.max_size, input.max_size) && made.spacing == input.spacing;
    return same ? &prepared.built_lines[i].line : nullptr;
}

ParagraphOutcome place_paragraph(std::uint64_t index, const ParagraphInput& paragraph,
                                 const ShapedParagraph& shaped, const PreparedParagraph& prepared,
                                 const std::vector<TextRegion>& regions, LayoutCursor& cursor,
                                 float carried_space, const RelayoutRequest& request, LayoutResult& result) {
    const layout::model::ParaStyle& style = paragraph.style;
    const LineMetrics defaults = prepared.defaults;
    std::optional<DropCapPlace> drop_cap;
    if (prepared.has_drop_cap)
        drop_cap = DropCapPlace{prepared.drop_cap_lines, prepared.drop_cap_end, prepared.drop_cap_width};

    float space = cursor.has_position != 0 ? std::max(style.space_before, 0.0f) + carried_space : 0.0f;
    float max_size = largest_span_size(shaped.spans);
    float min_width = std::max(max_size + style.indent_left + style.indent_right, 1.0f);

    BreakerContext context = breaker_context(style, shaped, prepared);

    LineSlots slots;
    slots.start = cursor;
    slots.regions = &regions;
    slots.defaults = defaults;
    slots.space_before = space;
    slots.min_width = min_width;
    slots.align_to_grid = style.grid;
    slots.forced_break = request.forced_break != 0;
    slots.forced_line = request.line;

    auto lines = settle_breaks(prepared, context, slots, shaped, style);
    if (lines.empty()) return ParagraphDone{};
    const std::vector<LineMetrics>& metrics = slots.metrics;

    std::vector<LineSlot> final_slots;
    final_slots.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) final_slots.push_back(line_slot(slots, i));

    if (request.allow_keep != 0 && lines.size() >= 2) {
        if (auto line = keep_relayout(style.keep, final_slots, cursor.has_position != 0))
            return ParagraphRelayout{*line};
    }

    const LineAlignment alignment = line_alignment_of(style.align);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const BreakLine& b = lines[i];
        const LineSlot& slot = final_slots[i];
        if (!slot.found) {
            cursor = LayoutCursor{0, 0.0f, regions.size(), 0.0f};
            return ParagraphOverflow{index, i == 0 ? 0 : b.start};
        }
        const TextRegion& region = regions[slot.region];
        const LineContentInput input =
            content_input(style, context, b, slot, i, lines.size(), drop_cap, max_size, alignment);
        ComposedLine line;
        if (const ComposedLine* built = built_line(prepared, i, input))
            line = *built;
        else
            build_line_content(shaped, input, line);

        line.paragraph = index;
        line.start = b.start;
        line.end = b.end;
        line.next_start = b.next;
        line.frame = region.frame;
        line.column = region.column;
        line.x = slot.x0;
        line.width = slot.x1 - slot.x0;
        line.baseline = slot.baseline;
        const LineMetrics& m = i < metrics.size() ? metrics[i] : defaults;
        line.ascent = m.ascent;
        line.descent = m.descent;
        line.ratio = b.ratio;
        line.hyphenated = b.hyphenated;
        line.rtl = shaped.base_level % 2;

        if (i == 0 && drop_cap) {
            std::uint64_t last_line = drop_cap->lines - 1;
            float baseline = slot.baseline + static_cast<float>(last_line) * defaults.line_height;
            if (last_line < final_slots.size() && final_slots[last_line].found &&
                final_slots[last_line].region == slot.region) {
                baseline = final_slots[last_line].baseline;
            }
            add_drop_cap(shaped, input, *drop_cap, slot.x0 + style.indent_left, baseline, line);
        }
        result.lines.push_back(std::move(line));
    }
    cursor = slots.cursor_after[lines.size() - 1];
    return ParagraphDone{};
}

}  // namespace

PreparedParagraph prepare_paragraph(const ParagraphInput& paragraph, FontCollection& fonts,
                                    const HyphenationContext& hyphenation) {
    ShapedParagraph shaped = shape_paragraph(paragraph, fonts);
    PreparedParagraph out = prepare_from(paragraph, shaped, fonts, hyphenation);
    if (!out.has_drop_cap) out.shaped = std::move(shaped);
    return out;
}

void guess_line_breaks(PreparedParagraph& prepared, const ParagraphInput& paragraph, const TextRegion& region,
                       bool build_lines) {
    prepared.guessed_widths.clear();
    prepared.guessed_lines.clear();
    prepared.built_lines.clear();
    if (prepared.items.empty() || region.shape_polygon || !region.wrap_polygons.empty()) return;
    TextRegion open = region;
    open.top = 0.0;
    open.bottom = INFINITY;
    open.baseline_grid.reset();
    const std::vector<TextRegion> regions{open};
    const layout::model::ParaStyle& style = paragraph.style;
    LineSlots slots;
    slots.regions = &regions;
    slots.defaults = prepared.defaults;
    slots.min_width =
        std::max(largest_span_size(prepared.shaped.spans) + style.indent_left + style.indent_right, 1.0f);
    const BreakerContext context = breaker_context(style, prepared.shaped, prepared);
    std::vector<BreakLine> lines = break_paragraph(prepared.items, context, slots);
    // Every slot asked about must have been found, so that its width is the region's.
    for (const LineSlot& slot : slots.cache)
        if (!slot.found) return;
    prepared.guessed_widths.reserve(slots.cache.size());
    for (std::size_t n = 0; n < slots.cache.size(); ++n)
        prepared.guessed_widths.push_back(break_line_width(context, slots, n));
    prepared.guessed_lines = std::move(lines);
    if (!build_lines || prepared.has_drop_cap) return;
    const float max_size = largest_span_size(prepared.shaped.spans);
    const LineAlignment alignment = line_alignment_of(style.align);
    const std::vector<BreakLine>& guessed = prepared.guessed_lines;
    prepared.built_lines.reserve(guessed.size());
    for (std::size_t i = 0; i < guessed.size(); ++i) {
        const LineSlot slot = line_slot(slots, i);
        if (!slot.found) break;
        PreparedParagraph::BuiltLine built;
        built.input = content_input(style, context, guessed[i], slot, i, guessed.size(), std::nullopt,
                                    max_size, alignment);
        build_line_content(prepared.shaped, built.input, built.line);
        built.input.tabs = nullptr;  // the context's, gone with it
        prepared.built_lines.push_back(std::move(built));
    }
}

ParagraphOutcome layout_prepared_paragraph(std::uint64_t index, const ParagraphInput& paragraph,
                                           const PreparedParagraph& prepared,
                                           const std::vector<TextRegion>& regions, LayoutCursor& cursor,
                                           float carried_space, const RelayoutRequest& request,
                                           LayoutResult& result) {
    return place_paragraph(index, paragraph, prepared.shaped, prepared, regions, cursor, carried_space,
                           request, result);
}

std::optional<ParagraphOutcome> move_paragraph_lines(std::uint64_t index, const ParagraphInput& paragraph,
                                                     const std::vector<const ComposedLine*>& earlier,
                                                     const std::vector<TextRegion>& regions,
                                                     LayoutCursor& cursor, float carried_space,
                                                     const RelayoutRequest& request, LayoutResult& result) {
    const layout::model::ParaStyle& style = paragraph.style;
    if (earlier.empty() || style.drop_cap || style.grid) return std::nullopt;
    const std::vector<StyledRun> spans = paragraph_spans(paragraph);
    LineSlots slots;
    slots.start = cursor;
    slots.regions = &regions;
    slots.space_before = cursor.has_position != 0 ? std::max(style.space_before, 0.0f) + carried_space : 0.0f;
    slots.min_width = std::max(largest_span_size(spans) + style.indent_left + style.indent_right, 1.0f);
    slots.forced_break = request.forced_break != 0;
    slots.forced_line = request.line;
    slots.metrics.reserve(earlier.size());
    for (const ComposedLine* line : earlier) {
        const float size = largest_size(spans, line->start, std::max(line->end, line->start + 1));
        slots.metrics.push_back(LineMetrics{line->ascent, line->descent, line_height_for(style, size)});
    }
    std::vector<LineSlot> final_slots;
    final_slots.reserve(earlier.size());
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        const LineSlot slot = line_slot(slots, i);
        if (!slot.found || slot.x0 != earlier[i]->x || slot.x1 - slot.x0 != earlier[i]->width)
            return std::nullopt;
        final_slots.push_back(slot);
    }
    // Near the last region the breaker may have asked about lines with no slot, whose width differs.
    if (final_slots.back().region + 2 >= regions.size()) return std::nullopt;
    if (request.allow_keep != 0 && earlier.size() >= 2) {
        if (auto line = keep_relayout(style.keep, final_slots, cursor.has_position != 0))
            return ParagraphRelayout{*line};
    }
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        const LineSlot& slot = final_slots[i];
        const TextRegion& region = regions[slot.region];
        // Its glyphs and decorations sit on the baseline: they move with it and stay shared.
        ComposedLine line = *earlier[i];
        line.paragraph = index;
        line.frame = region.frame;
        line.column = region.column;
        line.baseline = slot.baseline;
        result.lines.push_back(std::move(line));
    }
    cursor = slots.cursor_after[earlier.size() - 1];
    return ParagraphDone{};
}

ParagraphOutcome layout_paragraph(std::uint64_t index, const ParagraphInput& paragraph,
                                  const std::vector<TextRegion>& regions, LayoutCursor& cursor,
                                  float carried_space, const RelayoutRequest& request, FontCollection& fonts,
                                  const HyphenationContext& hyphenation, LayoutResult& result) {
    ShapedParagraph shaped = shape_paragraph(paragraph, fonts);
    return layout_shaped_paragraph(index, paragraph, shaped, regions, cursor, carried_space, request, fonts,
                                   hyphenation, result);
}

ParagraphOutcome layout_shaped_paragraph(std::uint64_t index, const ParagraphInput& paragraph,
                                         const ShapedParagraph& shaped_input,
                                         const std::vector<TextRegion>& regions, LayoutCursor& cursor,
                                         float carried_space, const RelayoutRequest& request,
                                         FontCollection& fonts, const HyphenationContext& hyphenation,
                                         LayoutResult& result) {
    const PreparedParagraph prepared = prepare_from(paragraph, shaped_input, fonts, hyphenation);
    return place_paragraph(index, paragraph, prepared.has_drop_cap ? prepared.shaped : shaped_input, prepared,
                           regions, cursor, carried_space, request, result);
}

}  // namespace text_engine
