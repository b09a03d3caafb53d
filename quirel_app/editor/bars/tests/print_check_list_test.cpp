#include <gtest/gtest.h>

#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/bars/print_check_list.hpp"
#include "quirel_app/editor/bars/regions.hpp"
#include "quirel_app/editor/bars/tests/bars_fixture.hpp"
#include "quirel_app/editor/print_check/print_check.hpp"

namespace quirel_app::editor::testing {
namespace {

using namespace layout::model;
using namespace print_check;

TEST(PrintCheckRows, TitlesFillTheirValues) {
    Document d = default_styles(layout::model::Setup{});
    d.pages.resize(2);
    EXPECT_EQ(bars::finding_texts({std::nullopt, 1, Overset{4}, true}, d).title,
              "Text does not fit, on page ");
    EXPECT_EQ(bars::finding_texts({1, 1, LowResolution{149.6}, false}, d).title,
              "Picture on page 2 is only 150 ppi");
    EXPECT_EQ(bars::finding_texts({0, 1, TooMuchInk{400}, false}, d).title, "Too much ink (400 %) on page 1");
    EXPECT_EQ(bars::finding_texts({std::nullopt, std::nullopt, MissingFont{"Gone"}, true}, d).title,
              "The font Gone is missing");
}

TEST(PrintCheckRows, StretchesOnlyTheEdgesNearThePageEdge) {
    Document d = default_styles(layout::model::Setup{});
    d.setup.facing = true;
    d.setup.bleed = Insets{3, 9, 3, 3};  // top, left (inside), bottom, right (outside)
    d.pages.resize(3);
    const double w = d.setup.width;
    struct Case {
        std::size_t page;
        geometry::Rect bounds;
        geometry::Rect expected;
    };
    const Case cases[] = {
        {0, {0.3, 100, w - 10, 200}, {-9, 100, w - 10, 200}},
        {0, {0.3, 100, w - 0.2, 200}, {-9, 100, w + 3, 200}},
        {0, {0.6, 100, 200, 200}, {0.6, 100, 200, 200}},
        {1, {0.2, 100, 200, 200}, {-3, 100, 200, 200}},
        {2, {0.2, 100, 200, 200}, {-9, 100, 200, 200}},
    };
    for (const Case& c : cases) EXPECT_EQ(bars::bounds_into_bleed(d, c.page, c.bounds), c.expected) << c.page;
}

struct PrintCheckList : BarsFixture {
    PrintCheckList() {
        show([](Editor& e, gui::Window& w, EditorContext& cx) { return print_check_list(e, w, cx); });
    }
    void cache(std::vector<Finding> findings) {
        tab().print_check = {tab().history().edit_count,
                             std::make_shared<const std::vector<Finding>>(std::move(findings)), 1, nullptr};
        redraw();
    }
};

TEST_F(PrintCheckList, OnlyOversetAndEdgeRowsCarryFixes) {
    open(state_with({box(1, {0.3, 10, 50, 50})}, 2));
    cache({{0, 1, Overset{9}, true},
           {std::nullopt, std::nullopt, MissingFont{"Gone"}, true},
           {0, 1, LowResolution{100}, false},
           {0, 1, MissingPicture{}, true},
           {0, 1, ScreenColours{}, false},
           {0, 1, TooMuchInk{320}, false},
           {0, 1, OffPage{}, false},
           {0, 1, StopsAtEdge{}, false},
           {1, 1, StopsAtEdge{}, false}});
    EXPECT_EQ(count("#finding-"), 9u);
    EXPECT_EQ(count("#fix-"), 3u) << h.dump();
    EXPECT_TRUE(shows("#fix-overset-0"));
    EXPECT_TRUE(shows("#fix-trim-7"));
    EXPECT_TRUE(shows("#fix-trim-8"));
}

TEST_F(PrintCheckList, ARowWithoutAPageOnlySelects) {
    open(state_with({box(1, {0.3, 10, 50, 50})}, 2));
    cache({{std::nullopt, 1, OffPage{}, false}, {1, std::nullopt, OffPage{}, false}});
    ASSERT_TRUE(h.input().hover("finding-0"));
    ASSERT_TRUE(h.input().click("finding-0"));
    EXPECT_TRUE(log->shown_pages.empty());
    EXPECT_EQ(tab().history().selection, std::vector<Id>{1});
    ASSERT_TRUE(h.input().hover("finding-1"));
    ASSERT_TRUE(h.input().click("finding-1"));
    EXPECT_EQ(log->shown_pages, std::vector<std::size_t>{1});
    EXPECT_EQ(tab().history().selection, std::vector<Id>{1}) << "no item: the selection stays";
}

TEST_F(PrintCheckList, StretchingIntoTheBleedIsOneResizeOfAnUntransformedItem) {
    Item turned = box(2, {0.3, 10, 50, 50});
    turned.transform = geometry::Affine{0.9998, 0.0175, -0.0175, 0.9998, 0, 0};
    open(state_with({box(1, {0.3, 10, 50, 50}), turned}));
    const std::size_t start = steps();
    run([](Editor& e, gui::Window& w, EditorContext& cx) { bars::stretch_into_bleed(e, 2, 0, w, cx); });
    EXPECT_EQ(steps(), start) << "a turned item stays";
    run([](Editor& e, gui::Window& w, EditorContext& cx) { bars::stretch_into_bleed(e, 1, 0, w, cx); });
    EXPECT_EQ(steps(), start + 1);
    EXPECT_EQ(last_label(), "Resize");
    const geometry::Rect bounds = document().pages[0].items->front().bounds;
    EXPECT_DOUBLE_EQ(bounds.x0, -document().setup.bleed.left);
    EXPECT_DOUBLE_EQ(bounds.x1, 50);
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        bars::stretch_into_bleed(e, 1, std::nullopt, w, cx);
    });
    EXPECT_EQ(steps(), start + 1);
}

}  // namespace
}  // namespace quirel_app::editor::testing

namespace quirel_app::editor::testing {
namespace {

TEST_F(PrintCheckList, AddPagesLeavesNoOversetText) {
    using namespace layout::model;
    Item frame;
    frame.id = 1;
    frame.bounds = {36, 36, 300, 120};
    TextFrame text;
    text.story = 2;
    frame.kind = text;
    doc_format::DocumentState state = state_with({frame});
    Story story;
    story.id = 2;
    story.frames = {1};
    for (int i = 0; i < 60; ++i)
        story.blocks.push_back(new_paragraph(std::nullopt, "A line of text that wraps."));
    state.layout.stories.push_back(base::Cow<Story>(story));
    open(std::move(state));
    const auto oversets = [&] {
        const Findings findings =
            run([](Editor& e, gui::Window&, EditorContext& cx) { return print_check_findings(e, cx.app()); });
        return std::ranges::count_if(
            *findings, [](const Finding& f) { return std::holds_alternative<Overset>(f.kind); });
    };
    ASSERT_EQ(oversets(), 1);
    run([](Editor& e, gui::Window& w, EditorContext& cx) { bars::fix_overset_story(e, 2, w, cx); });
    EXPECT_GT(document().pages.size(), 1u);
    EXPECT_EQ(oversets(), 0);
}

}  // namespace
}  // namespace quirel_app::editor::testing
