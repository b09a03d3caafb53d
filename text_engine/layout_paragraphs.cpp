#include "text_engine/layout_paragraphs.hpp"

#include <algorithm>
#include <cmath>

#include "text_engine/frame_regions.hpp"
#include "text_engine/paragraph_layout.hpp"

namespace text_engine {
namespace {

using layout::model::LeadingKind;
using layout::model::VerticalAlign;

// Clamps `value` into lo..hi, or sets the default when it is not finite; true when it changed.
bool make_safe(float& value, float lo, float hi, float fallback) {
    float safe = std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
    bool changed = !(safe == value) || std::signbit(safe) != std::signbit(value);
    value = safe;
    return changed;
}

bool normalize_in_place(ParagraphInput& p) {
    auto& s = p.style;
    bool changed = false;
    for (auto& tab : s.tabs) changed |= make_safe(tab.position, -100000.0f, 100000.0f, 0.0f);
    if (s.leading.kind == LeadingKind::Auto) {
        changed |= make_safe(s.leading.value, 0.0f, 100.0f, 1.2f);
    } else {
        changed |= make_safe(s.leading.value, 0.0f, 100000.0f, 12.0f);
    }
    changed |= make_safe(s.hyphenation.penalty, -10000.0f, 10000.0f, 50.0f);
    for (float* f : {&s.indent_left, &s.indent_right, &s.indent_first, &s.space_before, &s.space_after}) {
        changed |= make_safe(*f, -100000.0f, 100000.0f, 0.0f);
    }
    changed |= make_safe(s.default_tab, 1.0f, 100000.0f, 36.0f);
    changed |= make_safe(s.spacing.word_min, 0.0f, 100.0f, 0.8f);
    changed |= make_safe(s.spacing.word_desired, 0.0f, 100.0f, 1.0f);
    changed |= make_safe(s.spacing.word_max, 0.0f, 100.0f, 1.33f);
    changed |= make_safe(s.spacing.letter_min, -10.0f, 10.0f, 0.0f);
    changed |= make_safe(s.spacing.letter_max, -10.0f, 10.0f, 0.0f);
    for (auto& span : p.spans) {
        auto& f = span.style;
        changed |= make_safe(f.size, 0.1f, 10000.0f, 12.0f);
        changed |= make_safe(f.tracking, -10000.0f, 10000.0f, 0.0f);
        changed |= make_safe(f.baseline_shift, -100000.0f, 100000.0f, 0.0f);
        changed |= make_safe(f.h_scale, 0.01f, 100.0f, 1.0f);
        changed |= make_safe(f.v_scale, 0.01f, 100.0f, 1.0f);
        auto before = f.variations.size();
        std::erase_if(f.variations, [](const auto& v) { return !std::isfinite(v.value); });
        changed |= before != f.variations.size();
    }
    return changed;
}

bool needs_normalizing(const ParagraphInput& p) {
    auto finite_in = [](float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; };
    const auto& s = p.style;
    for (const auto& tab : s.tabs) {
        if (!finite_in(tab.position, -100000.0f, 100000.0f)) return true;
    }
    bool leading_ok = s.leading.kind == LeadingKind::Auto ? finite_in(s.leading.value, 0.0f, 100.0f)
                                                          : finite_in(s.leading.value, 0.0f, 100000.0f);
    if (!leading_ok || !finite_in(s.hyphenation.penalty, -10000.0f, 10000.0f)) return true;
    for (float f : {s.indent_left, s.indent_right, s.indent_first, s.space_before, s.space_after}) {
        if (!finite_in(f, -100000.0f, 100000.0f)) return true;
    }
    if (!finite_in(s.default_tab, 1.0f, 100000.0f)) return true;
    for (float f : {s.spacing.word_min, s.spacing.word_desired, s.spacing.word_max}) {
        if (!finite_in(f, 0.0f, 100.0f)) return true;
    }
    if (!finite_in(s.spacing.letter_min, -10.0f, 10.0f) || !finite_in(s.spacing.letter_max, -10.0f, 10.0f))
        return true;
    for (const auto& span : p.spans) {
        const auto& f = span.style;
        if (!finite_in(f.size, 0.1f, 10000.0f) || !finite_in(f.tracking, -10000.0f, 10000.0f) ||
            !finite_in(f.baseline_shift, -100000.0f, 100000.0f) || !finite_in(f.h_scale, 0.01f, 100.0f) ||
            !finite_in(f.v_scale, 0.01f, 100.0f))
            return true;
        for (const auto& v : f.variations) {
            if (!std::isfinite(v.value)) return true;
        }
    }
    return false;
}

struct ParagraphStart {
    LayoutCursor cursor;
    float carried = 0.0f;
    std::size_t lines = 0;
};

// Its glyphs and decorations sit on its baseline and move with it.
void move_line(ComposedLine& line, float amount) {
    line.baseline += amount;
}

void justify_vertically(const std::vector<TextRegion>& regions, const std::vector<Frame>& frames,
                        bool overflowed, std::vector<ComposedLine>& lines) {
    std::vector<std::size_t> in_region;
    for (const auto& region : regions) {
        const VerticalAlign align =
            region.frame < frames.size() ? frames[region.frame].vertical_align : VerticalAlign::Top;
        const bool moves = align == VerticalAlign::Center || align == VerticalAlign::Bottom ||
                           (align == VerticalAlign::Justify && !overflowed);
        if (!moves || std::isinf(region.bottom)) continue;
        in_region.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].frame == region.frame && lines[i].column == region.column) in_region.push_back(i);
        }
        if (in_region.empty()) continue;
        const ComposedLine& last = lines[in_region.back()];
        float slack = std::max(region.bottom - (last.baseline + last.descent), 0.0f);
        if (align != VerticalAlign::Justify) {
            float amount = align == VerticalAlign::Center ? slack * 0.5f : slack;
            for (std::size_t i : in_region) move_line(lines[i], amount);
        } else if (in_region.size() > 1) {
            float step = slack / static_cast<float>(in_region.size() - 1);
            for (std::size_t k = 0; k < in_region.size(); ++k)
                move_line(lines[in_region[k]], static_cast<float>(k) * step);
        }
    }
}

}  // namespace

std::optional<ParagraphInput> normalized_paragraph(const ParagraphInput& paragraph) {
    if (!needs_normalizing(paragraph)) return std::nullopt;
    ParagraphInput copy = paragraph;
    normalize_in_place(copy);
    return copy;
}

LayoutResult layout_paragraphs(const std::vector<ParagraphInput>& paragraphs,
                               const std::vector<Frame>& frames, FontCollection& fonts,
                               const HyphenationContext& hyphenation, LayoutCursor start) {
    // Paragraphs already in range are used as they are; only the others are copied.
    std::vector<std::optional<ParagraphInput>> safe_copies;
    safe_copies.reserve(paragraphs.size());
    for (const auto& p : paragraphs) safe_copies.push_back(normalized_paragraph(p));
    auto paragraph_at = [&](std::size_t j) -> const ParagraphInput& {
        return safe_copies[j] ? *safe_copies[j] : paragraphs[j];
    };
    std::vector<TextRegion> regions = frame_column_regions(frames);

    LayoutResult result;
    LayoutCursor cursor = start;
    cursor.region = std::min<std::uint64_t>(cursor.region, regions.size());
    if (!std::isfinite(cursor.y)) cursor.has_position = 0;
    float carried =
        std::isfinite(cursor.carried_space) && cursor.carried_space > 0.0f ? cursor.carried_space : 0.0f;
    cursor.carried_space = 0.0f;
    std::vector<RelayoutRequest> requests(paragraphs.size());
    for (auto& r : requests) r.forced_break = 0;
    std::vector<ParagraphStart> starts;
    std::size_t budget = 2 * paragraphs.size() + 8;
    std::size_t retries = 0;

    std::size_t j = 0;
    while (j < paragraphs.size()) {
        starts.resize(j);
        starts.push_back({cursor, carried, result.lines.size()});
        RelayoutRequest request = requests[j];
        request.allow_keep = retries < budget && requests[j].forced_break == 0 ? 1 : 0;
        ParagraphOutcome outcome = layout_paragraph(j, paragraph_at(j), regions, cursor, carried, request,
                                                    fonts, hyphenation, result);
        auto restore = [&](std::size_t k) {
            cursor = starts[k].cursor;
            carried = starts[k].carried;
            result.lines.resize(starts[k].lines);
        };
        if (const auto* relayout = std::get_if<ParagraphRelayout>(&outcome)) {
            requests[j] = RelayoutRequest{1, relayout->line, 0};
            restore(j);
            ++retries;
            continue;
        }
        // Keep with next: pull the previous paragraph into the next region with this one.
        if (retries < budget && j > 0 && requests[j - 1].forced_break == 0) {
            const auto& previous = paragraph_at(j - 1);
            std::size_t keep = previous.style.keep.with_next;
            std::size_t prev_first = starts[j - 1].lines;
            std::size_t prev_end = starts[j].lines;
            std::size_t own_end = result.lines.size();
            bool previous_at_top = starts[j - 1].cursor.has_position == 0;
            bool relay = false;
            if (keep > 0 && own_end > prev_end && !previous_at_top) {
                if (prev_end > prev_first) {
                    const ComposedLine& last = result.lines[prev_end - 1];
                    const ComposedLine& first = result.lines[prev_first];
                    bool unsplit = first.frame == last.frame && first.column == last.column;
                    for (std::size_t i = prev_end; i < std::min(own_end, prev_end + keep) && unsplit; ++i) {
                        if (result.lines[i].frame != last.frame || result.lines[i].column != last.column)
                            relay = true;
                    }
                } else {
                    relay = true;
                }
            }
            if (relay) {
                requests[j - 1] = RelayoutRequest{1, 0, 0};
                restore(j - 1);
                ++retries;
                j -= 1;
                continue;
            }
        }
        if (const auto* overflow = std::get_if<ParagraphOverflow>(&outcome)) {
            result.overflow = LayoutOverflow{1, overflow->paragraph, overflow->offset};
            carried = 0.0f;
            break;
        }
        carried = std::max(paragraph_at(j).style.space_after, 0.0f);
        ++j;
    }
    starts.resize(std::min(starts.size(), paragraphs.size()));
    for (const auto& s : starts) {
        LayoutCursor c = s.cursor;
        c.carried_space = s.carried;
        result.paragraph_starts.push_back(c);
    }
    result.end_cursor = cursor;
    result.end_cursor.carried_space = result.overflow.flag != 0 ? 0.0f : carried;

    justify_vertically(regions, frames, result.overflow.flag != 0, result.lines);

    result.frame_line_ranges = frame_line_ranges(result.lines, frames.size());
    return result;
}

std::vector<FrameLineRange> frame_line_ranges(const std::vector<ComposedLine>& lines,
                                              std::size_t frame_count) {
    std::vector<FrameLineRange> ranges(frame_count);
    std::vector<bool> seen(frame_count, false);
    std::vector<bool> measured(frame_count, false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ComposedLine& line = lines[i];
        if (line.frame >= frame_count) continue;
        FrameLineRange& range = ranges[line.frame];
        if (!seen[line.frame]) {
            range.first_line = i;
            seen[line.frame] = true;
        }
        range.end_line = i + 1;
        // A NaN bottom is passed over, not taken as 0, so the frame's bottom may be negative.
        const float bottom = line.baseline + line.descent;
        if (std::isnan(bottom)) continue;
        range.bottom = measured[line.frame] ? std::max(range.bottom, bottom) : bottom;
        measured[line.frame] = true;
    }
    return ranges;
}

}  // namespace text_engine
