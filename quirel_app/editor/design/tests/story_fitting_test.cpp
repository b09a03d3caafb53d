#include "quirel_app/editor/design/story_fitting.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "layout/compose/frame_queries.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/text_edit.hpp"
#include "layout/scene/export_job_context.hpp"
#include "quirel_app/editor/items/item_changes.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "text_engine/font_collection.hpp"

namespace quirel_app::editor::design {
namespace {

namespace model = layout::model;

constexpr model::Id kStory = 60;
constexpr model::Id kFrame = 61;

// A frame of `height` pt on page 0 holding story 60: paragraphs of 12 pt text, the first with a set
// leading.
doc_format::DocumentState fitting_state(double height, std::size_t paragraphs) {
    model::Document d = model::default_styles(model::Setup{});
    d.pages.resize(1);
    model::Item frame = testing::shape(kFrame);
    model::TextFrame text;
    text.story = kStory;
    frame.kind = text;
    frame.bounds = {0, 0, 200, height};
    d.pages.make_mut(0).items = model::ItemList(std::vector{frame});
    model::Story story;
    story.id = kStory;
    story.frames = {kFrame};
    for (std::size_t i = 0; i < paragraphs; ++i) {
        model::Para para = model::new_paragraph(std::nullopt, "Words that take a line or two of the frame.");
        para.runs[0].props->size = 12.0f;
        story.blocks.push_back(para);
    }
    std::get<model::Para>(story.blocks.make_mut(0)).props->leading = model::Leading::fixed(14.0f);
    d.stories.push_back(base::Cow<model::Story>(story));
    d.next_id = 100;
    return doc_format::document_from_layout(std::move(d));
}

TEST(StoryFitting, TwelvePassesAtMostAndNothingBelowFourPoints) {
    layout::compose::LayoutContext context(text_engine::scan_system_fonts());
    doc_format::DocumentState state = fitting_state(20, 60);
    EXPECT_EQ(shrink_story_to_fit(context, "", state.layout, kStory), kMostShrinkPasses);
    const auto& para = std::get<model::Para>(model::find_story(state.layout, kStory)->blocks[0]);
    const float size = *para.runs[0].props->size;
    EXPECT_LE(size, 12.0f * std::pow(0.95f, 12.0f) + 1e-4f);
    EXPECT_GE(size, kSmallestShrunkSize);
    EXPECT_LT(para.props->leading->value, 14.0f);
}

TEST(StoryFitting, AFittingStoryIsLeftAlone) {
    layout::compose::LayoutContext context(text_engine::scan_system_fonts());
    doc_format::DocumentState state = fitting_state(400, 1);
    EXPECT_EQ(shrink_story_to_fit(context, "", state.layout, kStory), 0u);
}

TEST(StoryFitting, TheGrownLastFrameIsAsTallAsItsText) {
    layout::compose::LayoutContext context(text_engine::scan_system_fonts());
    const auto bottom = [](const doc_format::DocumentState& state) {
        return find_document_item(state.layout, kFrame)->bounds.y1;
    };
    doc_format::DocumentState state = fitting_state(20, 6);
    ASSERT_TRUE(grow_last_frame(context, "", state.layout, kStory));
    const double grown = bottom(state);
    EXPECT_GT(grown, 60.0);
    // The grown bounds hold the text even without growing.
    items::change_items(state.layout, std::vector<model::Id>{kFrame},
                        items::text_frame_change([](model::TextFrame& f) { f.auto_height = false; }));
    EXPECT_TRUE(layout::compose::overset_stories(layout::scene::export_job_context(context, "", state.layout))
                    .empty());
    ASSERT_TRUE(grow_last_frame(context, "", state.layout, kStory));
    EXPECT_NEAR(bottom(state), grown, 0.01);

    // A frame taller than its text keeps its height; a story without frames changes nothing.
    state = fitting_state(400, 1);
    ASSERT_TRUE(grow_last_frame(context, "", state.layout, kStory));
    EXPECT_EQ(bottom(state), 400.0);
    EXPECT_FALSE(grow_last_frame(context, "", state.layout, 999));
}

struct FittingButtons : testing::EditorFixture {
    gui::WeakEntity<Editor> handle = editor.downgrade();
    std::size_t steps() { return tab().history().steps.size(); }
    const model::Item& frame() { return *find_document_item(tab().history().current_state().layout, kFrame); }
};

TEST_F(FittingButtons, ShrinkAndGrowMakeOneStepEach) {
    open(fitting_state(400, 1));
    std::size_t before = steps();
    on_fits_shrink(handle, kStory)(h.window(), h.app);
    EXPECT_EQ(steps(), before);

    open(fitting_state(20, 6));
    before = steps();
    on_fits_shrink(handle, kStory)(h.window(), h.app);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(tab().history().steps.back().label.text(), "Smaller text");

    on_fits_grow(handle, kStory)(h.window(), h.app);
    EXPECT_EQ(tab().history().steps.back().label.text(), "Taller frame");
    EXPECT_TRUE(std::get<model::TextFrame>(frame().kind).auto_height);
    EXPECT_GT(frame().bounds.y1, 20.0);
    on_fits_grow(handle, 999)(h.window(), h.app);
    EXPECT_EQ(steps(), before + 2);
}

}  // namespace
}  // namespace quirel_app::editor::design
