#include <gtest/gtest.h>

#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"

namespace quirel_app::editor::sheets {
namespace {

using doc_format::Units;

TEST(LengthField, ReadsTheTypedNumberInItsUnitAndKeepsItInRange) {
    struct Case {
        double typed;
        Units units;
        double points;
    } cases[] = {
        {400, Units::Centimetres, 10000},  // 11338 pt, cut to the range
        {1, Units::Inches, 72},           {-3, Units::Millimetres, 0}, {2, Units::Picas, 24},
        {10, Units::Points, 10},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(length_from_field(c.typed, c.units, {0, 10000}), c.points) << c.typed;
}

TEST(LengthField, ShowsPointsInTheSheetsUnit) {
    auto field = length_field("f", 10000, Units::Centimetres, {0, 10000}, {});
    EXPECT_EQ(field.suffix, "cm");
    EXPECT_EQ(field.decimals, 2);
    EXPECT_NEAR(*field.value, 352.7777, 1e-3);
    EXPECT_DOUBLE_EQ(*length_field("f", 36, Units::Inches, {0, 100}, {}).value, 0.5);
}

}  // namespace
}  // namespace quirel_app::editor::sheets
