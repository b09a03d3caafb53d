#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "quirel_app/editor/sheets/export_sheet_start.hpp"

namespace quirel_app::editor::sheets {
namespace {

TEST(ExportSheetPages, RangesInEitherOrderCutToThePages) {
    std::vector<std::uint64_t> every(10);
    for (std::uint64_t i = 0; i < 10; ++i) every[i] = i;
    const struct {
        ExportRange range;
        double from, to;
        std::vector<std::uint64_t> pages;
    } cases[] = {
        {ExportRange::Numbers, 5, 3, {2, 3, 4}},
        {ExportRange::Numbers, 0, 2, {0, 1}},
        {ExportRange::Numbers, 1, 1e9, every},
        {ExportRange::Numbers, std::nan(""), 2.7, {1}},
        {ExportRange::Numbers, 12, 15, {}},
        {ExportRange::Current, 0, 0, {6}},
        {ExportRange::All, 2, 3, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(export_sheet_pages(c.range, c.from, c.to, 6, 10), c.pages) << c.from << " " << c.to;
}

}  // namespace
}  // namespace quirel_app::editor::sheets
