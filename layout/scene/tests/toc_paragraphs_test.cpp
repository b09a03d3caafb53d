#include "layout/scene/toc_paragraphs.hpp"

#include <gtest/gtest.h>

namespace layout::scene {
namespace {

using namespace layout::model;

TEST(TocParagraphs, TitleDepthAndTabs) {
    Document document;
    document.sections.push_back(Section{0, 1, NumberStyle::RomanLower, "A-", ""});
    const std::vector<HeadingEntry> headings{
        {"Intro", 0, 1, 10}, {"Part", 2, 2, 20}, {"Deep", 3, 4, 5}, {"Zero", 3, 0, 6}};
    const auto blank = build_toc_paragraphs(document, headings, TocRequest{"   ", 200, 0});
    ASSERT_EQ(blank.size(), 1u);  // depth 0: level 1 only; no title
    EXPECT_EQ(blank[0].style, "toc1");
    EXPECT_EQ(blank[0].runs[0].text, "Intro\tA-i");
    EXPECT_EQ(blank[0].runs[0].link, (std::optional<Link>{PageLink{0}}));
    const auto& tabs = *blank[0].props.tabs;
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_FLOAT_EQ(tabs[0].position, 200.0f);
    EXPECT_EQ(tabs[0].align.kind, TabAlignKind::Right);
    EXPECT_EQ(tabs[0].leader, U'.');

    const auto all = build_toc_paragraphs(document, headings, TocRequest{" Contents ", 5, 9});
    ASSERT_EQ(all.size(), 3u);  // title, levels 1 and 2; levels 4 and 0 never
    EXPECT_EQ(all[0].style, "toc-title");
    EXPECT_EQ(all[0].runs[0].text, "Contents");
    EXPECT_EQ(all[2].runs[0].text, "Part\tA-iii");
    EXPECT_FLOAT_EQ((*all[2].props.tabs)[0].position, 5.0f);
}

}  // namespace
}  // namespace layout::scene
