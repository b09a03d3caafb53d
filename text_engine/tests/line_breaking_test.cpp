#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "text_engine/line_breaking.hpp"

namespace text_engine {
namespace {

using layout::model::TabAlign;
using layout::model::TabAlignKind;
using layout::model::TabStop;

// Items over a made-up text where every unit of width is one byte.
class Items {
  public:
    Items& box(float w) {
        items_.push_back({at_, at_ + bytes(w), w, BreakKind::Box, 0, 0.0f, 0.0f});
        at_ += bytes(w);
        return *this;
    }
    Items& tab() {
        items_.push_back({at_, at_ + 1, 0.0f, BreakKind::Tab, 0, 0.0f, 0.0f});
        at_ += 1;
        return *this;
    }
    Items& glue(float w = 1.0f, float stretch = 1.0f, float shrink = 0.5f) {
        items_.push_back({at_, at_ + 1, w, BreakKind::Glue, 0, stretch, shrink});
        at_ += 1;
        return *this;
    }
    Items& hyphen(float w = 1.0f, float penalty = 50.0f) {
        items_.push_back({at_, at_, w, BreakKind::Penalty, 1, penalty, 0.0f});
        return *this;
    }
    Items& end() {
        items_.push_back({at_, at_, 0.0f, BreakKind::Glue, 0, kFillStretch, 0.0f});
        items_.push_back({at_, at_, 0.0f, BreakKind::Penalty, 0, kForcedBreak, 0.0f});
        return *this;
    }
    Items& words(std::initializer_list<float> widths) {
        bool first = true;
        for (float w : widths) {
            if (!first) glue();
            box(w);
            first = false;
        }
        return end();
    }
    const std::vector<BreakItem>& get() const { return items_; }

  private:
    static std::uint64_t bytes(float w) { return static_cast<std::uint64_t>(std::max(1.0f, w)); }
    std::vector<BreakItem> items_;
    std::uint64_t at_ = 0;
};

// One region of the given width, tall enough for everything.
struct Column {
    explicit Column(float width) {
        TextRegion r;
        r.x0 = 0.0f;
        r.x1 = width;
        r.top = 0.0f;
        r.bottom = 100000.0f;
        regions.push_back(r);
        slots.regions = &regions;
        slots.defaults = {8.0f, 2.0f, 12.0f};
    }
    std::vector<TextRegion> regions;
    LineSlots slots;
};

std::vector<std::uint64_t> ends(const std::vector<BreakLine>& lines) {
    std::vector<std::uint64_t> out;
    for (const auto& l : lines) out.push_back(l.end);
    return out;
}

TEST(TotalFit, ChoosesTheChainOfLeastDemeritsWhereFirstFitDoesNot) {
    // Words 3 2 3 9 6 6 on a measure of 13: first fit fills "3 2 3" and leaves "9" on a line that cannot
    // stretch; total fit sets "3 2 | 3 9 | 6 6".
    Items items;
    items.words({3, 2, 3, 9, 6, 6});
    BreakerContext context;
    Column total(13.0f);
    auto best = break_paragraph(items.get(), context, total.slots);
    EXPECT_EQ(ends(best), (std::vector<std::uint64_t>{6, 20, 34}));
    ASSERT_EQ(best.size(), 3u);
    EXPECT_FLOAT_EQ(best[0].ratio, 7.0f);
    EXPECT_FLOAT_EQ(best[1].ratio, 0.0f);
    EXPECT_EQ(best[2].forced, 1);
    EXPECT_EQ(best[0].next, 7u);  // the space is skipped

    context.first_fit = true;
    Column greedy(13.0f);
    auto first = break_paragraph(items.get(), context, greedy.slots);
    EXPECT_EQ(ends(first), (std::vector<std::uint64_t>{10, 20, 34}));
    EXPECT_FLOAT_EQ(first[0].ratio, 1.5f);
    EXPECT_FLOAT_EQ(first[1].ratio, 0.0f);  // 10000: a line that cannot stretch
}

TEST(TotalFit, HyphenatesOnlyWhenTheFirstPassFails) {
    // "4 4" fits a measure of 9 loosely without hyphens, so the hyphen is never used.
    Items loose;
    loose.box(4).glue().box(2).hyphen().box(2).end();
    BreakerContext context;
    Column wide(9.0f);
    auto lines = break_paragraph(loose.get(), context, wide.slots);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].hyphenated, 0);

    // "2 5-6" on a measure of 10: only the hyphen lets the lines fit.
    Items tight;
    tight.box(2).glue().box(5).hyphen().box(6).end();
    Column narrow(10.0f);
    lines = break_paragraph(tight.get(), context, narrow.slots);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].hyphenated, 1);
    EXPECT_EQ(lines[0].end, 8u);
    EXPECT_FLOAT_EQ(lines[0].ratio, 1.0f);
    EXPECT_EQ(lines[1].start, 8u);
}

TEST(TotalFit, OverfullWordsGoToTheEmergencyPass) {
    // A word of 30 on a measure of 10: no pass but the last accepts it, and that pass prefers the
    // smaller overflow (30 alone) to setting "30 5" on one line.
    Items items;
    items.box(30).glue().box(5).end();
    BreakerContext context;
    Column column(10.0f);
    auto lines = break_paragraph(items.get(), context, column.slots);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].end, 30u);
    EXPECT_FLOAT_EQ(lines[0].ratio, -1.0f);
    EXPECT_EQ(lines[1].start, 31u);
}

TEST(LineWidth, IndentsDropCapAndMissingSlots) {
    BreakerContext context;
    context.indent_left = 10.0f;
    context.indent_right = 5.0f;
    context.indent_first = 20.0f;
    context.drop_cap_lines = 2;
    context.drop_cap_width = 30.0f;
    Column column(100.0f);
    EXPECT_FLOAT_EQ(break_line_width(context, column.slots, 0), 35.0f);
    EXPECT_FLOAT_EQ(break_line_width(context, column.slots, 1), 55.0f);
    EXPECT_FLOAT_EQ(break_line_width(context, column.slots, 2), 85.0f);
    context.indent_left = 200.0f;
    EXPECT_FLOAT_EQ(break_line_width(context, column.slots, 3), 1.0f);
    LineSlots none;
    EXPECT_FLOAT_EQ(break_line_width(BreakerContext{}, none, 0), 1000000.0f);
}

TEST(TabStops, NextStopAndDefaults) {
    TabContext none = sorted_tab_stops({}, 36.0f);
    struct Case {
        float x;
        float expected;
    } defaults[] = {{0.0f, 36.0f},  {10.0f, 36.0f},    {36.0f, 72.0f},
                    {40.0f, 72.0f}, {72.005f, 108.0f}, {NAN, 36.0f}};
    for (const auto& c : defaults) EXPECT_FLOAT_EQ(next_tab_stop(none, c.x).position, c.expected) << c.x;

    TabContext tabs =
        sorted_tab_stops({TabStop{100.0f, {TabAlignKind::Right}, U'.'}, TabStop{50.0f, {}, {}}}, 0.5f);
    EXPECT_FLOAT_EQ(tabs.interval, 1.0f);
    EXPECT_FLOAT_EQ(tabs.stops[0].position, 50.0f);
    EXPECT_FLOAT_EQ(next_tab_stop(tabs, 49.995f).position, 100.0f);  // less than 0.01 short of 50
    auto right = next_tab_stop(tabs, 60.0f);
    EXPECT_EQ(right.align.kind, TabAlignKind::Right);
    EXPECT_EQ(right.leader, U'.');
    EXPECT_FLOAT_EQ(next_tab_stop(tabs, 100.5f).position, 101.0f);
}

TEST(FirstFit, TabsMoveTheSegmentThatFollows) {
    // 30 of text, a right tab at 200, 50 of text: the line is 200 wide.
    TabContext tabs = sorted_tab_stops({TabStop{200.0f, {TabAlignKind::Right}, {}}}, 36.0f);
    TabResolver resolver = [&](float x) { return next_tab_stop(tabs, x); };
    DecimalMeasure never = [](std::uint64_t, std::uint64_t, char32_t) -> std::optional<float> {
        return std::nullopt;
    };
    Items items;
    items.box(30).tab().box(50).end();
    BreakerContext context;
    Column fits(200.0f);
    auto lines = first_fit_breaks(items.get(), context, fits.slots, resolver, never);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].ratio, 0.0f);
    Column short_by_one(199.0f);
    EXPECT_FLOAT_EQ(first_fit_breaks(items.get(), context, short_by_one.slots, resolver, never)[0].ratio,
                    -1.0f);

    // A decimal tab aligns its character: 10 before the point, the stop at 100, so the line ends at 100 + 15.
    TabContext decimal = sorted_tab_stops({TabStop{100.0f, {TabAlignKind::Decimal, U'.'}, {}}}, 36.0f);
    TabResolver decimal_resolver = [&](float x) { return next_tab_stop(decimal, x); };
    DecimalMeasure at_ten = [](std::uint64_t, std::uint64_t, char32_t) -> std::optional<float> {
        return 10.0f;
    };
    Items number;
    number.box(5).tab().box(25).end();
    Column exact(115.0f);
    EXPECT_EQ(first_fit_breaks(number.get(), context, exact.slots, decimal_resolver, at_ten).size(), 1u);
    Column narrower(114.0f);
    EXPECT_EQ(first_fit_breaks(number.get(), context, narrower.slots, decimal_resolver, at_ten)[0].ratio,
              -1.0f);
}

TEST(CollectBreakLines, TrailingSpaceAndNextLine) {
    Items items;
    items.box(3).glue().glue().box(2).end();
    auto lines = collect_break_lines(items.get(), {{1, 0.25f}, {5, 20000.0f}});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].start, 0u);
    EXPECT_EQ(lines[0].end, 3u);
    EXPECT_EQ(lines[0].next, 5u);
    EXPECT_FLOAT_EQ(lines[0].ratio, 0.25f);
    EXPECT_EQ(lines[1].start, 5u);
    EXPECT_EQ(lines[1].end, 7u);
    EXPECT_EQ(lines[1].next, 7u);
    EXPECT_FLOAT_EQ(lines[1].ratio, 0.0f);
    EXPECT_EQ(lines[1].forced, 1);
    Column column(10.0f);
    EXPECT_TRUE(break_paragraph({}, BreakerContext{}, column.slots).empty());
}

}  // namespace
}  // namespace text_engine
