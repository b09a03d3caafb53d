#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "text_engine/layout_records.hpp"

namespace text_engine {
namespace {

TEST(PushStyledText, EqualFormatsExtendTheLastRun) {
    ParagraphInput p;
    layout::model::TextFormat f;
    push_styled_text(p, "Hello ", f);
    push_styled_text(p, "world", f);
    ASSERT_EQ(p.spans.size(), 1u);
    EXPECT_EQ(p.spans[0].end, 11u);
    EXPECT_EQ(p.text, "Hello world");
}

TEST(PushStyledText, NanSizeAndEmptyTextsStartRuns) {
    ParagraphInput p;
    layout::model::TextFormat nan;
    nan.size = std::nanf("");
    push_styled_text(p, "a", nan);
    push_styled_text(p, "b", nan);
    EXPECT_EQ(p.spans.size(), 2u);
    layout::model::TextFormat other;
    push_styled_text(p, "", other);
    ASSERT_EQ(p.spans.size(), 3u);
    EXPECT_EQ(p.spans[2].end, 2u);
}

// What a line keeps beside its glyphs is its own: copies are changed apart, as moved and split lines are.
TEST(ComposedLine, KeptSpansAndDecorationsAreEachCopysOwn) {
    ComposedLine line;
    EXPECT_TRUE(line.clusters.empty());
    EXPECT_EQ(line.clusters.begin(), line.clusters.end());
    line.clusters.push_back({4, 5, 10.0f, 16.0f, 0});
    const std::vector<ClusterSpan> ahead = {{0, 2, 0.0f, 4.0f, 0}, {2, 4, 4.0f, 10.0f, 1}};
    line.clusters.insert(line.clusters.begin(), ahead.begin(), ahead.end());
    line.decorations = std::vector<LineDecoration>{{0.0f, 16.0f, 2.0f, 0.5f, 7, 0}};
    const auto starts = [](const ComposedLine& l) {
        std::vector<std::uint32_t> out;
        for (const ClusterSpan& c : l.clusters) out.push_back(c.start);
        return out;
    };
    EXPECT_EQ(starts(line), (std::vector<std::uint32_t>{0, 2, 4}));

    ComposedLine copy = line;
    for (ClusterSpan& c : copy.clusters) c.x0 += 1.0f;
    copy.decorations[0].x1 = 30.0f;
    copy.clusters.push_back({5, 6, 16.0f, 20.0f, 0});
    EXPECT_EQ(starts(line), (std::vector<std::uint32_t>{0, 2, 4}));
    EXPECT_EQ(line.clusters[2].x0, 10.0f);
    EXPECT_EQ(line.decorations[0].x1, 16.0f);

    ComposedLine assigned;
    assigned = copy;
    copy.clusters.clear();
    EXPECT_TRUE(copy.clusters.empty());
    EXPECT_EQ(starts(assigned), (std::vector<std::uint32_t>{0, 2, 4, 5}));
    const ComposedLine moved = std::move(assigned);
    EXPECT_EQ(starts(moved), (std::vector<std::uint32_t>{0, 2, 4, 5}));
    EXPECT_EQ(moved.decorations[0].x1, 30.0f);
    EXPECT_EQ(line_clusters(moved).size(), 4u);
}

}  // namespace
}  // namespace text_engine
