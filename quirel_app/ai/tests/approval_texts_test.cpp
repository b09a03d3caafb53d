#include "quirel_app/ai/approval_texts.hpp"

#include <gtest/gtest.h>

#include <numeric>

#include "base/utf8.hpp"
#include "shell/ai/approval.hpp"

namespace quirel_app::ai {
namespace {

namespace model = layout::model;

model::Document pages(std::size_t count) {
    model::Document document;
    document.pages.resize(count);
    return document;
}

// The page line of both page tools, as the dialog shows it.
std::vector<std::string> page_lines(const model::Document& document, const std::vector<std::size_t>& chosen) {
    std::vector<std::string> lines;
    for (const ApprovalTexts& texts :
         {delete_pages_texts(document, chosen), template_texts(document, chosen, nullptr)}) {
        shell::ai::ApprovalRequest request;
        request.changes = texts.changes;
        lines.push_back(shell::ai::approval::clip_request(request).changes.at(0));
    }
    return lines;
}

// Every page that goes is told, however long the list and wherever in it a page comes.
TEST(PageToolTexts, TheDialogCountsThePagesAndShowsThemAsRuns) {
    const model::Document document = pages(300);
    std::vector<std::size_t> chosen(85);
    std::iota(chosen.begin(), chosen.end(), 4);  // pages 5 to 89, then page 1
    chosen.push_back(0);
    chosen.push_back(10);  // a repeat counts once
    for (const std::string& line : page_lines(document, chosen)) EXPECT_EQ(line, "86 pages: 1, 5-89");
    EXPECT_EQ(page_lines(document, {2}).at(0), "1 page: 3");

    // Every other page: the runs that fit are shown whole, then "…"; the count tells the rest.
    std::vector<std::size_t> scattered;
    for (std::size_t page = 0; page < 300; page += 2) scattered.push_back(page);
    for (const std::string& line : page_lines(document, scattered)) {
        SCOPED_TRACE(line);
        EXPECT_LE(base::utf8::count_code_points(line), shell::ai::approval::max_preview_characters);
        EXPECT_TRUE(line.starts_with("150 pages: 1, 3, 5, "));
        ASSERT_TRUE(line.ends_with(", \u2026"));
        const std::string last = line.substr(0, line.size() - std::string(", \u2026").size());
        const std::string shown = last.substr(last.rfind(' ') + 1);
        EXPECT_EQ(std::stoi(shown) % 2, 1) << "the last run shown is a whole page number";
        EXPECT_GT(std::stoi(shown), 60);
    }
}

}  // namespace
}  // namespace quirel_app::ai
