#include "layout/compose/frame_queries.hpp"

#include <gtest/gtest.h>

#include "layout/model/text_edit.hpp"

namespace layout::compose {
namespace {

TEST(CollectStyledParagraphs, PlacedHeadingsByPageThenY) {
    model::Document document;
    for (const char* id : {"h1", "toc-title", "body"}) {
        document.styles.sheet.paragraph_styles.push_back({id, id, std::nullopt, std::nullopt, {}});
    }
    model::ParaExtras h1;
    h1.id = "h1";
    h1.toc_level = 1;
    model::ParaExtras title;
    title.id = "toc-title";
    title.toc_level = 0;
    document.styles.paragraph_extras = {h1, title};

    model::Para object_only;
    object_only.style = "h1";
    object_only.runs.emplace_back();
    object_only.runs.back().special = model::AnchoredObject{};
    model::Story story;
    story.id = 7;
    story.blocks = {model::new_paragraph("h1", " Late "),   model::Table{},
                    model::new_paragraph("h1", "Early"),    model::new_paragraph("toc-title", "Contents"),
                    model::new_paragraph("body", "plain"),  object_only,
                    model::new_paragraph("h1", "Unplaced"), model::new_paragraph("h1", "Beyond")};
    document.stories.emplace_back(std::move(story));

    ComposedStory composed;
    composed.story_id = 7;
    composed.placements = {{1, 2, 300.0}, {1, 2, 0.0},  {1, 2, 100.0}, {1, 1, 500.0},
                           {1, 1, 10.0},  {1, 1, 20.0}, {0, 0, 0.0}};
    ComposedStory on_template = composed;
    on_template.template_page = 0;
    ComposedStory gone = composed;
    gone.story_id = 99;

    const auto headings = collect_styled_paragraphs({composed, on_template, gone}, document);
    EXPECT_EQ(headings, (std::vector<PlacedHeading>{
                            {"Contents", 1, 0, 500.0}, {"Early", 2, 1, 100.0}, {"Late", 2, 1, 300.0}}));
}

TEST(OversetStories, RepeatsInARowListedOnce) {
    std::vector<ComposedStory> composed(5);
    const model::Id ids[] = {7, 7, 9, 7, 3};
    const bool overset[] = {true, true, true, true, false};
    for (std::size_t i = 0; i < composed.size(); ++i) {
        composed[i].story_id = ids[i];
        composed[i].overset = overset[i];
    }
    EXPECT_EQ(overset_stories(composed), (std::vector<model::Id>{7, 9, 7}));
}

}  // namespace
}  // namespace layout::compose
