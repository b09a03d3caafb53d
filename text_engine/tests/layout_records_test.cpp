#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace text_engine
