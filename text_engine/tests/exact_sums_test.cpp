#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "text_engine/exact_sums.hpp"

namespace text_engine {
namespace {

// Two words of `letters` bytes each and a space between them, every byte moving the pen by `advance`.
struct TwoWords {
    explicit TwoWords(float advance, std::uint64_t letters = 4, float start = 0.0f) {
        for (std::uint64_t i = 0; i <= 2 * letters + 1; ++i)
            pen.push_back(start + advance * static_cast<float>(i));
        items = {{0, letters, pen[letters] - pen[0], BreakKind::Box, 0, 0.0f, 0.0f},
                 {letters, letters + 1, pen[letters + 1] - pen[letters], BreakKind::Glue, 0, 1.0f, 0.5f},
                 {letters + 1, 2 * letters + 1, pen[2 * letters + 1] - pen[letters + 1], BreakKind::Box, 0,
                  0.0f, 0.0f}};
    }
    std::vector<float> pen;
    std::vector<BreakItem> items;
};

TEST(SplitsKeepSums, OnlyWhereNoSumIsRounded) {
    struct Case {
        const char* name;
        TwoWords words;
        bool keeps;
    };
    std::vector<Case> cases = {
        {"advances of font units at a point size", TwoWords(10.0f * 1233.0f / 2048.0f), true},
        {"far into a long paragraph", TwoWords(6.0f, 4, 60000.0f), true},
        {"all at zero", TwoWords(0.0f), true},
        {"a pen with bits far below a box's width", TwoWords(250.0f, 4, 0.1f), false},
    };
    cases.push_back({"a pen that steps back", TwoWords(5.0f), false});
    cases.back().words.pen[2] = 4.0f;
    cases.push_back({"a pen that is not a number", TwoWords(5.0f), false});
    cases.back().words.pen[6] = std::numeric_limits<float>::quiet_NaN();
    cases.push_back({"glue too fine for the sum of wide boxes", TwoWords(2048.0f), false});
    cases.back().words.items[1].width = std::ldexp(1.0f, -40);
    cases.push_back({"glue as fine beside narrow boxes", TwoWords(1.0f), true});
    cases.back().words.items[1].width = std::ldexp(1.0f, -40);
    for (const Case& c : cases) EXPECT_EQ(splits_keep_sums(c.words.items, c.words.pen), c.keeps) << c.name;
}

}  // namespace
}  // namespace text_engine
