#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/model/default_document.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/story_text.hpp"
#include "layout/model/text_edit.hpp"

namespace layout::model {
namespace {

Cell cell(std::uint64_t row, std::uint64_t column, std::vector<std::string> texts, std::uint64_t span = 1) {
    Cell c;
    c.row = row;
    c.column = column;
    c.column_span = span;
    for (const std::string& t : texts) c.paragraphs.push_back(new_paragraph(std::nullopt, t));
    return c;
}

TEST(StoryTextLines, JoinsParagraphsAndTableRows) {
    Para first = new_paragraph(std::nullopt, "ab");
    layout::model::Run page_number;
    page_number.special = PageNumber{};
    first.runs.push_back(page_number);
    first.runs.push_back(first.runs[0]);
    first.runs.back().text = "c";

    Table table;
    table.columns = {10, 10};
    table.rows = {10, 10, 10};
    // Listed out of order: cells are found by their anchor.
    table.cells = {cell(1, 0, {"z"}, 2), cell(0, 1, {"y"}), cell(0, 0, {"x"}), cell(9, 9, {"stray"})};
    const BlockList blocks{first, table, new_paragraph(std::nullopt, "end")};
    EXPECT_EQ(story_text_lines(blocks),
              "ab\xEF\xBF\xBC"
              "c\nx\ty\nz\n\n\nend");

    EXPECT_EQ(story_text_lines({}), "");
    Table pq;
    pq.columns = {10};
    pq.rows = {10};
    pq.cells = {cell(0, 0, {"p", "q"})};
    EXPECT_EQ(story_text_lines({pq}), "p q\n");
}

TEST(NextUnusedParagraphStyle, SkipsUsedDefaultAndParentStyles) {
    Document doc = default_styles(default_page_setup());
    auto& styles = doc.styles.sheet.paragraph_styles;
    ParagraphStyle loose;
    loose.id = "loose";
    ParagraphStyle parent;
    parent.id = "parent";
    ParagraphStyle child;
    child.id = "child";
    child.based_on = "parent";
    ParagraphStyle used;
    used.id = "used";
    const std::vector<ParagraphStyle> added{loose, parent, child, used};
    styles.insert(styles.end(), added.begin(), added.end());

    UnusedParagraphStyles walk(styles, {"used", "body"}, doc.styles);
    std::vector<std::string> found;
    // The command removes each style as it is yielded, from the very list being walked.
    while (std::optional<std::string> id = next_unused_paragraph_style(walk)) {
        found.push_back(*id);
        styles.erase_if([&](const ParagraphStyle& s) { return s.id == *id; });
    }
    EXPECT_EQ(found, (std::vector<std::string>{"loose", "child"}));
    EXPECT_EQ(styles.size(), 13u);
}

}  // namespace
}  // namespace layout::model
