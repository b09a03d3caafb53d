#include <gtest/gtest.h>

#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/step_layout.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"

namespace quirel_app::editor {
namespace {

using layout::scene::PagePlacement;

bool same(const PagePlacement& a, const PagePlacement& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.page_index == b.page_index && a.spread == b.spread;
}

layout::model::Document pages(bool facing, std::vector<std::pair<double, double>> sizes) {
    layout::model::Document d;
    d.setup.width = 500;
    d.setup.height = 700;
    d.setup.facing = facing;
    for (auto [w, h] : sizes) {
        layout::model::Page page;
        if (w > 0) page.size = layout::model::PageSize{w, h};
        d.pages.push_back(page);
    }
    return d;
}

TEST(PagePlacements, RowsAndSpreads) {
    struct Case {
        const char* name;
        layout::model::Document document;
        std::vector<PagePlacement> expected;
    } cases[] = {
        {"facing: [0], [1, 2] around the spine",
         pages(true, {{0, 0}, {300, 400}, {0, 0}}),
         {{0, 0, 500, 700, 0, 0}, {-300, 748, 300, 400, 1, 1}, {0, 748, 500, 700, 2, 1}}},
        {"single pages: one row each",
         pages(false, {{0, 0}, {200, 900}, {0, 0}}),
         {{0, 0, 500, 700, 0, 0}, {0, 748, 200, 900, 1, 1}, {0, 1696, 500, 700, 2, 2}}},
        {"a spread as tall as its tallest page",
         pages(true, {{0, 0}, {500, 1000}, {0, 0}, {0, 0}}),
         {{0, 0, 500, 700, 0, 0},
          {-500, 748, 500, 1000, 1, 1},
          {0, 748, 500, 700, 2, 1},
          {-500, 1796, 500, 700, 3, 2}}},
    };
    for (const auto& c : cases) {
        const auto placements = page_placements(c.document);
        ASSERT_EQ(placements.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < placements.size(); ++i)
            EXPECT_TRUE(same(placements[i], c.expected[i])) << c.name << " page " << i;
    }
}

struct StepLayouts : testing::EditorFixture {};

TEST_F(StepLayouts, AFacingTemplateShowsTwoDefaultPagesAroundTheSpine) {
    auto state = testing::sample_state();
    state.layout.setup.facing = true;
    state.layout.sections.push_back({});
    open(std::move(state));
    tab().history().edited_template = 20;
    const StepLayout& layout = current_layout(tab());
    EXPECT_EQ(layout.template_key, layout::model::Id{20});
    ASSERT_EQ(layout.document->pages.size(), 2u);
    EXPECT_EQ(layout.template_document, layout.document);
    EXPECT_TRUE(layout.document->sections.empty());
    EXPECT_EQ(layout.page_scenes.size(), 2u);
    const double w = layout.document->setup.width, h = layout.document->setup.height;
    ASSERT_EQ(layout.placements.size(), 2u);
    EXPECT_TRUE(same(layout.placements[0], {-w, 0, w, h, 1, 0}));
    EXPECT_TRUE(same(layout.placements[1], {0, 0, w, h, 0, 0}));
    // A template the document does not have: the pages, and no template key.
    tab().history().edited_template = 99;
    EXPECT_FALSE(current_layout(tab()).template_key);
    EXPECT_EQ(current_layout(tab()).page_scenes.size(), 3u);
}

TEST_F(StepLayouts, TheCacheLastsUntilTheChangeCounterMoves) {
    open();
    const StepLayout* first = &current_layout(tab());
    const auto scenes = first->page_scenes;
    EXPECT_EQ(&current_layout(tab()), first);
    EXPECT_EQ(current_layout(tab()).page_scenes, scenes) << "read twice, built once";
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10}, cx); });
    const StepLayout& after = current_layout(tab());
    EXPECT_EQ(after.change_counter, tab().history().selection_changes);
    EXPECT_EQ(after.page_scenes, scenes) << "an equal document takes the scenes over";
}

TEST_F(StepLayouts, AReusingBuildEqualsAFullBuild) {
    open();
    (void)current_layout(tab());
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        object_edit(e, w, cx, &texts::Catalogue::undo_move, [](doc_format::DocumentState& s) -> EditResult {
            s.layout.pages.make_mut(0).items.make_mut()[0].bounds.x1 = 300;
            return {};
        });
        set_selection(e, {11}, cx);
    });
    const StepLayout& reused = current_layout(tab());
    const StepLayout full = lay_out_step(tab().text_context, tab().history().current_state(), std::nullopt,
                                         tab().history().selection_changes);
    ASSERT_EQ(reused.page_scenes.size(), full.page_scenes.size());
    for (std::size_t i = 0; i < full.page_scenes.size(); ++i)
        EXPECT_EQ(*reused.page_scenes[i], *full.page_scenes[i]) << "page " << i;
    EXPECT_EQ(*reused.document, *full.document);
    EXPECT_EQ(reused.placements.size(), full.placements.size());
    EXPECT_EQ(reused.job, full.job);
    EXPECT_EQ(reused.job.date, layout::compose::today_utc());
}

}  // namespace
}  // namespace quirel_app::editor
