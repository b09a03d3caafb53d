#include "docimport/csv.hpp"

#include <gtest/gtest.h>

#include "docimport/tests/fixture.hpp"

namespace docimport {
namespace {

CsvRows rows_of(std::string_view text) {
    auto rows = parse_csv(text);
    EXPECT_TRUE(rows);
    return rows ? *rows : CsvRows{};
}

TEST(Csv, EmptyRowsAtTheEndAreRemoved) {
    EXPECT_EQ(rows_of(""), CsvRows{});
    EXPECT_EQ(rows_of("\n\n\n"), CsvRows{});
    EXPECT_EQ(rows_of(",,,"), CsvRows{});
    EXPECT_EQ(rows_of("a\n\nb\n\n"), (CsvRows{{"a"}, {""}, {"b"}}));
}

TEST(Csv, DelimiterFromTheFirstLine) {
    EXPECT_EQ(choose_csv_delimiter("a;b;c,d,e"), ';');
    EXPECT_EQ(choose_csv_delimiter("a\tb\tc,d,e"), '\t');
    EXPECT_EQ(choose_csv_delimiter("a;b\tc"), '\t');
    EXPECT_EQ(choose_csv_delimiter("a,b;c"), ';');
    EXPECT_EQ(choose_csv_delimiter("abc"), ',');
    EXPECT_EQ(choose_csv_delimiter("\"a,b,c\";d"), ';');
    EXPECT_EQ(choose_csv_delimiter("a;b\r\nc,d,e,f"), ';');
}

TEST(Csv, Quoting) {
    EXPECT_EQ(rows_of("\"a\nb\",c\nd"), (CsvRows{{"a\nb", "c"}, {"d"}}));
    EXPECT_EQ(rows_of("\"say \"\"hi\"\"\",x"), (CsvRows{{"say \"hi\"", "x"}}));
    EXPECT_EQ(rows_of("a\"b,c"), (CsvRows{{"a\"b", "c"}}));
    EXPECT_EQ(rows_of("\"ab\"cd,e"), (CsvRows{{"abcd", "e"}}));
    EXPECT_EQ(rows_of("\"open,to the end"), (CsvRows{{"open,to the end"}}));
}

TEST(Csv, LineEndingsGiveTheSameRows) {
    const CsvRows expected = {{"a", "b"}, {"c", "d"}};
    EXPECT_EQ(rows_of("a,b\r\nc,d\r\n"), expected);
    EXPECT_EQ(rows_of("a,b\nc,d\n"), expected);
    EXPECT_EQ(rows_of("a,b\rc,d\r"), expected);
    EXPECT_EQ(rows_of("a,b\nc,d"), expected);
}

TEST(Csv, FixtureWithByteOrderMarkQuotesAndNewlines) {
    const CsvRows expected = {
        {"name", "note", "amount"},
        {"Ada", "first line\nsecond line", "12"},
        {"B\u00e9la", "says \"hello\", twice", "7,5"},
        {"", "", "0"},
    };
    EXPECT_EQ(rows_of(test::read_fixture("table.csv")), expected);
}

TEST(Csv, Limits) {
    const auto fields = [](std::size_t n) {
        std::string row(n - 1, ',');
        return row;
    };
    EXPECT_EQ(rows_of("x" + fields(1000)).at(0).size(), 1000u);
    EXPECT_EQ(parse_csv("x" + fields(1001)).error(), ImportError::TooLarge);

    std::string rows;
    for (int i = 0; i < 100000; ++i) rows += "r\n";
    EXPECT_EQ(rows_of(rows).size(), 100000u);
    EXPECT_EQ(parse_csv(rows + "r").error(), ImportError::TooLarge);

    EXPECT_EQ(rows_of(std::string(65536, 'f')).at(0).at(0).size(), 65536u);
    EXPECT_EQ(parse_csv(std::string(65537, 'f')).error(), ImportError::TooLarge);

    // 2,000 rows of 1,000 fields are the most a text may hold.
    std::string wide;
    const std::string row = "v" + std::string(999, ',') + "\n";
    for (int i = 0; i < 2000; ++i) wide += row;
    EXPECT_TRUE(parse_csv(wide));
    EXPECT_EQ(parse_csv(wide + "v").error(), ImportError::TooLarge);
}

}  // namespace
}  // namespace docimport
