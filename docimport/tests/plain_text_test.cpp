#include "docimport/plain_text.hpp"

#include <gtest/gtest.h>

#include "docimport/tests/helpers.hpp"

namespace docimport {
namespace {

using test::outline;

std::vector<std::string> lines_of(std::string_view text) {
    const auto result = import_plain_text(text, ImportStyle::PlainText);
    EXPECT_TRUE(result);
    EXPECT_FALSE(result->title);
    return outline(result->blocks);
}

TEST(PlainText, LinesAndPageBreaks) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(lines_of(""), Lines{});
    EXPECT_EQ(lines_of("a\n\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(lines_of("a\n\n\n"), (Lines{"a"}));
    EXPECT_EQ(lines_of("a\r\n\r\nb\r\n"), (Lines{"a", "", "b"}));
    EXPECT_EQ(lines_of("a\rb"), (Lines{"a\rb"}));
    EXPECT_EQ(lines_of("a\fb"), (Lines{"a", "|", "b"}));
    EXPECT_EQ(lines_of("x\n\f\ny"), (Lines{"x", "", "|", "y"}));
    EXPECT_EQ(lines_of("a\f"), (Lines{"a", "|"}));
    EXPECT_EQ(lines_of("a\f\fb"), (Lines{"a", "|", "|", "b"}));
}

TEST(PlainText, ParagraphsCarryTheStyleAndOnePlainRun) {
    const auto result = import_plain_text("code line\n\nnext", ImportStyle::PlainCode);
    ASSERT_TRUE(result);
    const ImportParagraph& first = test::paragraph_at(result->blocks, 0);
    EXPECT_EQ(first.style, ImportStyle::PlainCode);
    EXPECT_EQ(first.runs, std::vector<ImportRun>{test::plain("code line")});
    EXPECT_TRUE(test::paragraph_at(result->blocks, 1).runs.empty());
    EXPECT_EQ(test::paragraph_at(result->blocks, 1).style, ImportStyle::PlainCode);
}

TEST(PlainText, TooManyBlocksFail) {
    // An empty first paragraph and one page break per form feed: one block past the limit.
    const auto result = import_plain_text(std::string(1048576, '\f'), ImportStyle::PlainText);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), ImportError::TooLarge);
}

}  // namespace
}  // namespace docimport
