#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "quirel_app/editor/sheets/views/tests/sheet_window_fixture.hpp"
#include "quirel_app/editor/tabs/tabs_sheet.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;
using model::TabStop;

std::vector<float> positions(const std::vector<TabStop>& stops) {
    std::vector<float> out;
    for (const TabStop& stop : stops) out.push_back(stop.position);
    return out;
}

std::vector<TabStop> at(std::initializer_list<float> list) {
    std::vector<TabStop> stops;
    for (float p : list) stops.push_back({p, {}, std::nullopt});
    return stops;
}

TEST(TabStopsDone, SortsKeepsInRangeAndDropsNearTwins) {
    struct Case {
        std::vector<TabStop> stops;
        std::vector<float> expected;
    };
    std::vector<TabStop> forty;
    for (int i = 40; i > 0; --i) forty.push_back({static_cast<float>(i * 10), {}, std::nullopt});
    std::vector<float> smallest;
    for (int i = 1; i <= 32; ++i) smallest.push_back(static_cast<float>(i * 10));
    const Case cases[] = {
        {at({100, 36, 100.005f}), {36, 100}},
        {at({72, 72.005f, -5}), {0, 72}},
        {at({5000, std::numeric_limits<float>::quiet_NaN(), 10}), {0, 10, 2000}},
        {forty, smallest},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(positions(tabs::normalized_tab_stops(c.stops)), c.expected);

    // Equal positions keep the order they were made in.
    std::vector<TabStop> twins = at({50, 50});
    twins[1].leader = U'.';
    EXPECT_EQ(tabs::normalized_tab_stops(twins), std::vector<TabStop>{at({50})});
}

struct TabsSheetView : TextSheetWindow {
    void open_with(std::vector<TabStop> stops, bool caret = true) {
        model::Para p = paragraph("one\ttwo");
        p.props->tabs = std::move(stops);
        open_story(
            {p}, caret ? std::optional(std::pair{model::TextPos{0, 1}, model::TextPos{0, 1}}) : std::nullopt);
        run([](Editor& e, gui::Window& w, EditorContext& cx) {
            e.services->open_tabs_sheet_window(e, w, cx);
        });
        settle();
    }
    const std::vector<TabStop>& stops() { return *para(0).props->tabs; }
};

TEST_F(TabsSheetView, WithoutTextOnlyATellsWhy) {
    open_with({}, false);
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(toast(), "Click into text or select a text frame first.");
}

TEST_F(TabsSheetView, AddingStartsAt72AndGoesBackThereAfter2000) {
    open_with({});
    EXPECT_EQ(dialogs(), 1u);
    EXPECT_NE(gui_kit::testing::texts_under(h.window(), "tab-stops").find("No tab stops yet"),
              std::string::npos);
    click("tab-add");
    type_into("tab-pos-0", "1950");
    click("tab-add");
    click("sheet-ok");
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(positions(stops()), (std::vector<float>{72, 1950}));
    EXPECT_EQ(stops()[0], (TabStop{72, {}, std::nullopt}));
    EXPECT_EQ(last_label(), "Tab stops");
}

TEST_F(TabsSheetView, ThirtyTwoStopsDisableAdding) {
    std::vector<TabStop> many;
    for (int i = 0; i < 32; ++i) many.push_back({static_cast<float>(10 + i), {}, std::nullopt});
    open_with(many);
    const gui::FrameNode* add = node("tab-add");
    ASSERT_TRUE(add);
    EXPECT_TRUE(add->states.disabled);
    click("tab-remove-0");
    EXPECT_FALSE(node("tab-add")->states.disabled);
}

TEST_F(TabsSheetView, PositionsStayInRangeAndRowsSetAlignAndLeader) {
    texts::set_ui_language(texts::Language::German);
    open_with(at({10, 20}));
    type_into("tab-pos-0", "5000");
    type_into("tab-pos-1", "-3");
    click("tab-align-0-3");
    click("tab-leader-1-2");
    click("sheet-ok");
    ASSERT_EQ(stops().size(), 2u);
    EXPECT_EQ(stops()[0], (TabStop{0, {}, U'_'}));
    EXPECT_EQ(stops()[1].position, 2000);
    EXPECT_EQ(stops()[1].align, (model::TabAlign{model::TabAlignKind::Decimal, U','}));
}

TEST_F(TabsSheetView, DoneNormalisesInOneStepAndCancelKeepsTheParagraph) {
    open_with(at({100, 36, 100.005f}));
    const std::size_t before = steps();
    click("sheet-cancel");
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(positions(stops()), (std::vector<float>{100, 36, 100.005f}));

    run([](Editor& e, gui::Window& w, EditorContext& cx) { e.services->open_tabs_sheet_window(e, w, cx); });
    settle();
    click("sheet-ok");
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(positions(stops()), (std::vector<float>{36, 100}));
}

TEST_F(TabsSheetView, MatchesItsReferences) {
    ui::install_theme(h.app);
    std::vector<TabStop> stops = at({36, 180});
    stops[1].align = {model::TabAlignKind::Right, U'.'};
    stops[1].leader = U'.';
    open_with(stops);
    expect_references("quirel_app/editor/tabs/views/tests/references", "tabs_sheet");
}

}  // namespace
}  // namespace quirel_app::editor::testing
