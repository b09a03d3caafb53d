#include <gtest/gtest.h>

#include "quirel_app/editor/sheet_controls/sheet_change.hpp"

namespace quirel_app::editor::sheet_controls {
namespace {

TEST(RoundHalfAway, HalvesGoAwayFromZero) {
    EXPECT_EQ(round_half_away(2.5), 3);
    EXPECT_EQ(round_half_away(-2.5), -3);
    EXPECT_EQ(round_half_away(0.49999999999999994), 0);
}

}  // namespace
}  // namespace quirel_app::editor::sheet_controls
