#include "layout/scene/table_of_contents.hpp"

#include <gtest/gtest.h>

#include "layout/model/text_edit.hpp"

namespace layout::scene {
namespace {

using namespace layout::model;

TEST(TocParagraphs, TitleDepthAndTabs) {
    Document document;
    document.sections.push_back(Section{0, 1, NumberStyle::RomanLower, "A-", ""});
    const std::vector<std::pair<const char*, std::uint8_t>> levels = {
        {"h1", 1}, {"h2", 2}, {"h4", 4}, {"toc-title", 0}};
    for (const auto& [id, level] : levels) {
        document.styles.sheet.paragraph_styles.push_back({id, id, std::nullopt, std::nullopt, {}});
        ParaExtras extras;
        extras.id = id;
        extras.toc_level = level;
        document.styles.paragraph_extras.push_back(extras);
    }
    Story story;
    story.id = 7;
    story.blocks = {new_paragraph("h1", "Intro"), new_paragraph("h2", "Part"), new_paragraph("h4", "Deep"),
                    new_paragraph("toc-title", "Zero")};
    document.stories.emplace_back(std::move(story));
    compose::ComposedStory composed;
    composed.story_id = 7;
    composed.placements = {{1, 0, 10.0}, {1, 2, 20.0}, {1, 3, 5.0}, {1, 3, 6.0}};
    const std::vector<compose::ComposedStory> stories{composed};

    const auto blank = build_toc_paragraphs(document, stories, TocRequest{"   ", 200, 0});
    ASSERT_EQ(blank.size(), 1u);  // depth 0: level 1 only; no title
    EXPECT_EQ(blank[0].style, "toc1");
    EXPECT_EQ(blank[0].runs[0].text, "Intro\tA-i");
    EXPECT_EQ(blank[0].runs[0].link, (std::optional<Link>{PageLink{0}}));
    const auto& tabs = *blank[0].props->tabs;
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_FLOAT_EQ(tabs[0].position, 200.0f);
    EXPECT_EQ(tabs[0].align.kind, TabAlignKind::Right);
    EXPECT_EQ(tabs[0].leader, U'.');

    const auto all = build_toc_paragraphs(document, stories, TocRequest{"\u00A0Contents\u2003", 5, 9});
    ASSERT_EQ(all.size(), 3u);  // title, levels 1 and 2; levels 4 and 0 never
    EXPECT_EQ(all[0].style, "toc-title");
    EXPECT_EQ(all[0].runs[0].text, "Contents");
    EXPECT_EQ(all[2].runs[0].text, "Part\tA-iii");
    EXPECT_FLOAT_EQ((*all[2].props->tabs)[0].position, 5.0f);
}

}  // namespace
}  // namespace layout::scene
