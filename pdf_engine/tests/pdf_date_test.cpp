#include "pdf_engine/pdf_date.hpp"

#include <gtest/gtest.h>

namespace pdf_engine {
namespace {

TEST(PdfDate, CivilDatesFromSeconds) {
    struct Case {
        std::int64_t seconds;
        PdfDate date;
    };
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}},
        {-5, {1970, 1, 1, 0, 0, 0}},
        {1709251199, {2024, 2, 29, 23, 59, 59}},
        {1709251200, {2024, 3, 1, 0, 0, 0}},
        {951782400, {2000, 2, 29, 0, 0, 0}},
        {4102444800, {2100, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pdf_date_from_unix_seconds(c.seconds), c.date) << c.seconds;
    }
    // Beyond year 65535.
    EXPECT_EQ(pdf_date_from_unix_seconds(9000000000000).year, 2026);
}

}  // namespace
}  // namespace pdf_engine
