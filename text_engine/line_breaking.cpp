#include "text_engine/line_breaking.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>

namespace text_engine {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::size_t kMaxActive = 256;

struct Sums {
    std::vector<double> width;
    std::vector<double> stretch;
    std::vector<double> shrink;
    bool rising = true;  // no item takes width, stretch or shrink away
};

void prefix_sums(const std::vector<BreakItem>& items, Sums& s) {
    std::size_t n = items.size();
    s.width.assign(n + 1, 0.0);
    s.stretch.assign(n + 1, 0.0);
    s.shrink.assign(n + 1, 0.0);
    s.rising = true;
    for (std::size_t i = 0; i < n; ++i) {
        const BreakItem& it = items[i];
        double w = 0.0, y = 0.0, z = 0.0;
        if (it.kind == BreakKind::Box || it.kind == BreakKind::Tab) {
            w = it.width;
        } else if (it.kind == BreakKind::Glue) {
            w = it.width, y = it.stretch, z = it.shrink;
        }
        if (!(w >= 0.0 && y >= 0.0 && z >= 0.0)) s.rising = false;
        s.width[i + 1] = s.width[i] + w;
        s.stretch[i + 1] = s.stretch[i] + y;
        s.shrink[i + 1] = s.shrink[i] + z;
    }
}

// Whether item b is a breakpoint, and its penalty value (0 for glue).
bool feasible(const std::vector<BreakItem>& items, std::size_t b, bool hyphenation, float& penalty) {
    const BreakItem& it = items[b];
    if (it.kind == BreakKind::Glue) {
        if (b == 0) return false;
        BreakKind before = items[b - 1].kind;
        if (before != BreakKind::Box && before != BreakKind::Tab) return false;
        if (b + 1 < items.size() && items[b + 1].is_forced()) return false;
        penalty = 0.0f;
        return true;
    }
    if (it.kind != BreakKind::Penalty || it.stretch >= kForbiddenBreak) return false;
    if (!hyphenation && it.hyphen() && it.stretch > kForcedBreak) return false;
    penalty = it.stretch;
    return true;
}

double adjustment_ratio(double width, double available, double stretch, double shrink) {
    if (std::fabs(width - available) < 0.001) return 0.0;
    if (width < available) {
        if (stretch >= kFillStretch) return 0.0;
        if (stretch > 0.0) return (available - width) / stretch;
        return 10000.0;
    }
    if (shrink > 0.0) return (available - width) / shrink;
    return -10000.0;
}

std::size_t first_line_item(const std::vector<BreakItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].is_penalty() || items[i].is_forced()) return i;
    }
    return items.size();
}

std::size_t next_line_item(const std::vector<BreakItem>& items, std::size_t b) {
    for (std::size_t i = b + 1; i < items.size(); ++i) {
        if (items[i].opens_line()) return i;
    }
    return items.size();
}

// A chosen break, kept for following the chain back once the pass is done.
struct Link {
    std::size_t previous = kNone;
    std::size_t item = kNone;
    float ratio = 0.0f;
};

// The active breakpoints that share where their next line starts and its line number share its width,
// stretch and shrink: the ratio is worked out once for all of them (at most one per fitness class).
struct Entry {
    double total = 0.0;
    std::uint32_t link = 0;
    std::int8_t fitness = 1;
    std::uint8_t hyphens = 0;
    bool dominated = false;  // another entry of its group always does better
};

struct Group {
    // Its own constructor, so that a group made in place is not first zeroed whole and then set.
    Group() {}

    double width0 = 0.0;  // prefix sums at `first`
    double stretch0 = 0.0;
    double shrink0 = 0.0;
    double available = 0.0;   // width of the following line
    std::uint32_t first = 0;  // first item of the following line
    std::uint32_t line = 0;
    bool after_hyphen = false;  // its break is a flagged penalty of positive width
    bool broke_before = false;  // the emergency pass found a break of its line that was not overfull
    std::uint8_t count = 0;
    double least = INFINITY;  // the least total of its entries
    std::array<Entry, 4> entries{};
};

// Entries of one group differ only in their totals, fitness and hyphen counts, and fitness adds at most 100
// demerits: an entry more than that behind another with no more hyphens in a row can never give the least
// total, so it need not be tried. The margin leaves room for rounding; totals too large for it are tried.
void mark_dominated(Group& g, bool counts_hyphens) {
    constexpr double kMargin = 200.0;
    constexpr double kLargest = 1e14;
    for (std::size_t i = 0; i < g.count; ++i) {
        Entry& e = g.entries[i];
        for (std::size_t k = 0; k < g.count && !e.dominated; ++k) {
            const Entry& other = g.entries[k];
            e.dominated = k != i && e.total < kLargest && other.total + kMargin < e.total &&
                          (!counts_hyphens || other.hyphens <= e.hyphens);
        }
    }
}

struct Pass {
    double limit;  // infinite in the emergency pass
    bool hyphenation;
    bool emergency;
};

std::size_t entry_count(const std::vector<Group>& groups, std::size_t begin) {
    std::size_t n = 0;
    for (std::size_t i = begin; i < groups.size(); ++i) n += groups[i].count;
    return n;
}

// Keeps the 256 entries of least demerits (stable), grouped again as they stand.
void cap_active(std::vector<Group>& groups, std::size_t begin) {
    struct Flat {
        const Group* group;
        Entry entry;
    };
    std::vector<Flat> flat;
    for (std::size_t i = begin; i < groups.size(); ++i) {
        for (std::size_t k = 0; k < groups[i].count; ++k) flat.push_back({&groups[i], groups[i].entries[k]});
    }
    std::stable_sort(flat.begin(), flat.end(), [](const Flat& x, const Flat& y) {
        return std::strong_order(x.entry.total, y.entry.total) < 0;
    });
    flat.resize(kMaxActive);
    std::vector<Group> regrouped;
    for (const Flat& f : flat) {
        bool joins = !regrouped.empty() && regrouped.back().first == f.group->first &&
                     regrouped.back().line == f.group->line && regrouped.back().count < 4 &&
                     regrouped.back().width0 == f.group->width0;
        if (!joins) {
            Group g = *f.group;
            g.count = 0;
            g.least = INFINITY;
            regrouped.push_back(g);
        }
        Group& g = regrouped.back();
        g.entries[g.count] = f.entry;
        g.entries[g.count++].dominated = false;  // its group may have changed
        g.least = std::min(g.least, f.entry.total);
    }
    groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(begin), groups.end());
    groups.insert(groups.end(), regrouped.begin(), regrouped.end());
}

// Lists a pass works in, kept from paragraph to paragraph on each thread.
struct PassScratch {
    std::vector<double> widths;
    std::vector<Link> links;
    std::vector<Group> active;
};

// Only the total is set at first: the rest is written with a total and read only after one.
struct Candidate {
    double total = INFINITY;  // none yet
    double ratio;
    std::uint32_t link;
    std::uint32_t line;
    std::uint8_t hyphens;
};

// The demerits of a line of adjustment ratio r, without those of its break.
double line_demerits(double r, bool overfull, double width, double available) {
    if (overfull) return 1000000000.0 + 10000.0 * (width - available);
    if (std::fabs(r) >= 10000.0) return 100200100.0;
    double magnitude = std::fabs(r);
    double badness = std::min(100.0 * magnitude * magnitude * magnitude, 10000.0);
    return (10.0 + badness) * (10.0 + badness);
}

// A break's own demerits: those of its penalty, none for a forced break.
double break_demerits(float p) {
    return p >= 0.0f ? static_cast<double>(p) * p : p > kForcedBreak ? -static_cast<double>(p) * p : 0.0;
}

// Drops the deactivated groups before begin once they are most of the list.
void drop_inactive(std::vector<Group>& active, std::size_t& begin) {
    if (begin <= 64 || begin * 2 <= active.size()) return;
    active.erase(active.begin(), active.begin() + static_cast<std::ptrdiff_t>(begin));
    begin = 0;
}

// The breaks of the entry of least total that ends at the last item, if any does.
std::optional<std::vector<std::pair<std::size_t, float>>> best_breaks(const std::vector<BreakItem>& items,
                                                                      const std::vector<Group>& active,
                                                                      std::size_t begin,
                                                                      const std::vector<Link>& links) {
    std::size_t last = items.size() - 1;
    const Entry* chosen = nullptr;
    for (std::size_t i = begin; i < active.size(); ++i) {
        for (std::size_t k = 0; k < active[i].count; ++k) {
            const Entry& e = active[i].entries[k];
            if (links[e.link].item != last) continue;
            if (chosen == nullptr || std::strong_order(e.total, chosen->total) < 0) chosen = &e;
        }
    }
    if (chosen == nullptr) return std::nullopt;
    std::vector<std::pair<std::size_t, float>> breaks;
    for (std::size_t at = chosen->link; links[at].item != kNone; at = links[at].previous) {
        breaks.emplace_back(links[at].item, links[at].ratio);
    }
    std::reverse(breaks.begin(), breaks.end());
    return breaks;
}

std::optional<std::vector<std::pair<std::size_t, float>>> total_fit_pass(const std::vector<BreakItem>& items,
                                                                         const Sums& sums,
                                                                         const BreakerContext& context,
                                                                         LineSlots& slots, Pass pass,
                                                                         PassScratch& scratch) {
    std::vector<double>& widths = scratch.widths;  // by line number; the slots answer each once
    widths.clear();
    auto line_width = [&](std::uint64_t n) {
        while (widths.size() <= n) widths.push_back(break_line_width(context, slots, widths.size()));
        return widths[n];
    };
    std::vector<Group>& active = scratch.active;
    // Made in place: a group is large, and copying one just written stalls.
    auto open_group = [&](std::size_t first, std::uint64_t line, bool after_hyphen) {
        const double available = line_width(line);
        Group& g = active.emplace_back();
        std::size_t at = std::min(first, items.size());
        g.width0 = sums.width[at];
        g.stretch0 = sums.stretch[at];
        g.shrink0 = sums.shrink[at];
        g.available = available;
        g.first = static_cast<std::uint32_t>(first);
        g.line = static_cast<std::uint32_t>(line);
        g.after_hyphen = after_hyphen;
    };
    std::vector<Link>& links = scratch.links;
    links.clear();
    links.reserve(items.size() + 1);
    links.push_back(Link{});
    active.clear();
    open_group(first_line_item(items), 0, false);
    // Groups stand in the order of their first item until the active list is capped. Then, as the sums
    // only rise, a group after one whose line is too loose to break, with at least its room, is looser
    // still: it stays and gives nothing, and its ratio need not be worked out.
    bool ordered = sums.rising;
    active[0].entries[0] = Entry{0.0, 0, 1, 0};
    active[0].count = 1;
    active[0].least = 0.0;
    std::size_t begin = 0;  // groups before it were deactivated
    for (std::size_t b = 0; b < items.size(); ++b) {
        float p = 0.0f;
        if (!feasible(items, b, pass.hyphenation, p)) continue;
        const BreakItem& at = items[b];
        bool forced = at.is_forced();
        double extra = at.is_penalty() ? at.width : 0.0;
        double penalty_demerits = break_demerits(p);
        bool limit_hyphens = at.flagged != 0 && !pass.emergency && context.max_consecutive != 0;
        std::array<Candidate, 4> best;  // not value-initialised: zeroing it first is a slow block store
        std::size_t keep = begin;
        double loose_room = INFINITY;  // the least room of a group found too loose at this break
        const bool may_skip = ordered && !pass.emergency && !forced;
        // Read once: the loop writes groups, which the compiler cannot tell from the sums.
        const double width_b = sums.width[b];
        const double stretch_b = sums.stretch[b];
        const double shrink_b = sums.shrink[b];
        for (std::size_t i = begin; i < active.size(); ++i) {
            Group& a = active[i];
            bool stays = true;
            if (a.first <= b && !(may_skip && a.available >= loose_room)) {
                double width = width_b - a.width0 + extra;
                double stretch = stretch_b - a.stretch0;
                double shrink = shrink_b - a.shrink0;
                double r = adjustment_ratio(width, a.available, stretch, shrink);
                bool overfull = r < -1.0;
                // The emergency pass sets a line overfull only where no break of it fits, and ends it at
                // its first: else a paragraph could pile onto one line rather than a few loose ones.
                stays = !overfull && !forced;
                if (!overfull && r > pass.limit) loose_room = std::min(loose_room, a.available);
                const bool takes_overfull = pass.emergency && !a.broke_before;
                if (pass.emergency && !overfull) a.broke_before = true;
                if (overfull ? takes_overfull : r <= pass.limit || pass.emergency) {
                    double demerits = line_demerits(r, overfull, width, a.available);
                    demerits += penalty_demerits;
                    if (at.flagged != 0 && a.after_hyphen) demerits += 3000.0;
                    int fitness = (r >= -0.5) + (r > 0.5) + (r > 1.0);
                    Candidate& c = best[static_cast<std::size_t>(fitness)];
                    // Sums round monotonically: no entry beats the candidate when the least total does not.
                    for (std::size_t k = 0; a.least + demerits < c.total && k < a.count; ++k) {
                        const Entry& e = a.entries[k];
                        if (e.dominated || (limit_hyphens && e.hyphens >= context.max_consecutive)) continue;
                        double total =
                            e.total + demerits + (std::abs(fitness - e.fitness) >= 2 ? 100.0 : 0.0);
                        if (total < c.total) c = Candidate{total, r, e.link, a.line, e.hyphens};
                    }
                }
            }
            if (stays) {
                if (keep != i) active[keep] = active[i];
                ++keep;
            } else if (keep == begin) {
                begin = keep = i + 1;  // dropped from the front: nothing moves
            }
        }
        active.resize(keep);
        drop_inactive(active, begin);
        std::size_t first = next_line_item(items, b);
        bool hyphen = at.hyphen();
        bool opened = false;  // whether the last group was made at this breakpoint
        const std::size_t made_from = active.size();
        for (int fitness = 0; fitness < 4; ++fitness) {
            const Candidate& c = best[static_cast<std::size_t>(fitness)];
            if (!(c.total < INFINITY)) continue;
            links.push_back(Link{c.link, b, static_cast<float>(std::max(c.ratio, -1.0))});
            if (!opened || active.back().line != c.line + 1) open_group(first, c.line + 1, hyphen);
            opened = true;
            Group& g = active.back();
            std::uint8_t hyphens = hyphen ? static_cast<std::uint8_t>(std::min(c.hyphens + 1, 255)) : 0;
            g.entries[g.count++] = Entry{c.total, static_cast<std::uint32_t>(links.size() - 1),
                                         static_cast<std::int8_t>(fitness), hyphens};
            g.least = std::min(g.least, c.total);
        }
        for (std::size_t i = made_from; i < active.size(); ++i)
            mark_dominated(active[i], context.max_consecutive != 0);
        if (active.size() - begin > kMaxActive / 4 && entry_count(active, begin) > kMaxActive) {
            cap_active(active, begin);
            ordered = false;
        }
    }
    return best_breaks(items, active, begin, links);
}

}  // namespace

float break_line_width(const BreakerContext& context, LineSlots& slots, std::uint64_t n) {
    LineSlot slot = line_slot(slots, n);
    float width = slot.found ? slot.x1 - slot.x0 : 1000000.0f;
    width -= context.indent_left + context.indent_right;
    if (n == 0) width -= context.indent_first;
    if (n < context.drop_cap_lines) width -= context.drop_cap_width;
    return std::fmax(width, 1.0f);
}

std::vector<BreakLine> break_paragraph(const std::vector<BreakItem>& items, const BreakerContext& context,
                                       LineSlots& slots) {
    if (items.empty()) return {};
    if (context.first_fit) {
        const TabContext& tabs = context.tabs;
        TabResolver resolver = [&tabs](float x) { return next_tab_stop(tabs, x); };
        DecimalMeasure measure = [&context](std::uint64_t start, std::uint64_t end,
                                            char32_t c) -> std::optional<float> {
            if (context.positions == nullptr) return std::nullopt;
            return decimal_offset(context.text, *context.positions, start, end, c);
        };
        return first_fit_breaks(items, context, slots, resolver, measure);
    }
    thread_local Sums sums;
    thread_local PassScratch scratch;
    prefix_sums(items, sums);
    static constexpr Pass kPasses[] = {{100.0, false, false}, {200.0, true, false}, {INFINITY, true, true}};
    const std::vector<BreakItem>* broken = &items;
    std::vector<BreakItem> with_word_points;
    for (const Pass& pass : kPasses) {
        if (auto breaks = total_fit_pass(*broken, sums, context, slots, pass, scratch))
            return collect_break_lines(*broken, *breaks);
        if (!pass.hyphenation && context.with_word_points) {
            with_word_points = context.with_word_points();
            broken = &with_word_points;
            prefix_sums(with_word_points, sums);
        }
    }
    TabResolver stay = [](float x) { return ChosenTab{layout::model::TabAlign{}, x, std::nullopt}; };
    DecimalMeasure never = [](std::uint64_t, std::uint64_t, char32_t) -> std::optional<float> {
        return std::nullopt;
    };
    return first_fit_breaks(*broken, context, slots, stay, never);
}

std::vector<BreakLine> first_fit_breaks(const std::vector<BreakItem>& items, const BreakerContext& context,
                                        LineSlots& slots, const TabResolver& tabs,
                                        const DecimalMeasure& decimal) {
    std::vector<std::pair<std::size_t, float>> breaks;
    std::size_t first = first_line_item(items);
    std::uint64_t line = 0;
    while (first < items.size()) {
        double available = break_line_width(context, slots, line);
        double w = 0.0;  // natural width before the pending tab's segment
        double stretch = 0.0;
        double shrink = 0.0;
        bool tab = false;
        layout::model::TabAlign align;
        double target = 0.0;
        double x0 = 0.0;
        double segment = 0.0;
        bool decimal_found = false;
        double decimal_at = 0.0;  // offset of the decimal character in the segment
        auto line_width = [&]() -> double {
            if (!tab) return w;
            double offset = 0.0;
            switch (align.kind) {
                case layout::model::TabAlignKind::Left:
                    offset = 0.0;
                    break;
                case layout::model::TabAlignKind::Center:
                    offset = segment / 2.0;
                    break;
                case layout::model::TabAlignKind::Right:
                    offset = segment;
                    break;
                case layout::model::TabAlignKind::Decimal:
                    offset = decimal_found ? decimal_at : segment;
                    break;
            }
            return std::max(x0 + segment, target - offset + segment);
        };
        auto add_width = [&](const BreakItem& it) {
            if (!tab) {
                w += it.width;
                return;
            }
            if (align.kind == layout::model::TabAlignKind::Decimal && !decimal_found &&
                it.kind == BreakKind::Box) {
                if (auto off = decimal(it.start, it.end, align.decimal)) {
                    decimal_found = true;
                    decimal_at = *off + segment;
                }
            }
            segment += it.width;
        };
        std::optional<std::pair<std::size_t, double>> last_feasible;
        std::optional<std::pair<std::size_t, double>> chosen;
        for (std::size_t i = first; i < items.size() && !chosen; ++i) {
            const BreakItem& it = items[i];
            float p = 0.0f;
            if (feasible(items, i, true, p)) {
                double width = line_width() + (it.is_penalty() ? it.width : 0.0);
                double r = adjustment_ratio(width, available, stretch, shrink);
                if (it.is_forced()) {
                    chosen = (r < -1.0 && last_feasible) ? *last_feasible : std::pair{i, r};
                    break;
                }
                if (r < -1.0) {
                    chosen = last_feasible ? *last_feasible : std::pair{i, r};
                    break;
                }
                last_feasible = std::pair{i, r};
            }
            switch (it.kind) {
                case BreakKind::Box:
                    add_width(it);
                    break;
                case BreakKind::Tab: {
                    double x = line_width();
                    ChosenTab stop = tabs(static_cast<float>(x));
                    double s = std::fmax(static_cast<double>(stop.position), x);
                    w = x;
                    tab = true;
                    align = stop.align;
                    target = s;
                    x0 = x;
                    segment = 0.0;
                    decimal_found = false;
                    // The stop holds what comes before it: only the spaces after it move the line's end.
                    stretch = 0.0;
                    shrink = 0.0;
                    break;
                }
                case BreakKind::Glue:
                    stretch += it.stretch;
                    shrink += it.shrink;
                    add_width(it);
                    break;
                case BreakKind::Penalty:
                    break;
            }
        }
        if (!chosen) chosen = last_feasible;
        if (!chosen) break;
        breaks.emplace_back(chosen->first, static_cast<float>(std::max(chosen->second, -1.0)));
        if (items[chosen->first].is_forced() && chosen->first + 1 == items.size()) break;
        first = next_line_item(items, chosen->first);
        ++line;
    }
    return collect_break_lines(items, breaks);
}

std::vector<BreakLine> collect_break_lines(const std::vector<BreakItem>& items,
                                           const std::vector<std::pair<std::size_t, float>>& breaks) {
    std::vector<BreakLine> lines;
    lines.reserve(breaks.size());
    std::size_t first = first_line_item(items);
    for (const auto& [b, ratio] : breaks) {
        const BreakItem& at = items[b];
        BreakLine line;
        line.start = first < items.size() ? items[first].start : at.start;
        std::size_t k = b;
        while (k > first && items[k - 1].kind != BreakKind::Box && items[k - 1].kind != BreakKind::Tab) --k;
        line.end = first > b ? line.start : items[k].start;
        line.end = std::max(line.end, line.start);
        std::size_t next = next_line_item(items, b);
        line.next = next < items.size() ? items[next].start : at.end;
        line.ratio = std::fabs(ratio) >= 10000.0f ? 0.0f : ratio;
        line.hyphenated = at.hyphen() ? 1 : 0;
        line.forced = at.is_forced() ? 1 : 0;
        lines.push_back(line);
        first = next;
    }
    return lines;
}

}  // namespace text_engine
