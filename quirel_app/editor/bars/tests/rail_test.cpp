#include <gtest/gtest.h>

#include "layout/compose/object_style.hpp"
#include "quirel_app/editor/bars/chip_colour.hpp"
#include "quirel_app/editor/bars/rail.hpp"
#include "quirel_app/editor/bars/regions.hpp"
#include "quirel_app/editor/bars/tests/bars_fixture.hpp"
#include "ui/interface_mode.hpp"

namespace quirel_app::editor::testing {
namespace {

using namespace layout::model;
using ui::components::tool_rail::RailTool;
using ui::components::tool_rail::Separator;

struct Rail : BarsFixture {
    Rail() {
        // Tall enough for the six buttons and the chips under them.
        h.window().resize({400, 600});
        show([](Editor& e, gui::Window& w, EditorContext& cx) { return rail_column_children(e, w, cx); });
    }
    std::vector<ui::components::tool_rail::RailItem> entries(bool advanced) {
        return run([&](Editor& e, gui::Window&, EditorContext&) { return bars::rail_entries(e, advanced); });
    }
};

TEST_F(Rail, SixToolsSimplyAndTwelveWithASeparatorInTheAdvancedMode) {
    const auto simple = entries(false);
    EXPECT_EQ(simple.size(), 6u);
    EXPECT_TRUE(
        std::ranges::all_of(simple, [](const auto& e) { return std::holds_alternative<RailTool>(e); }));
    const auto advanced = entries(true);
    ASSERT_EQ(advanced.size(), 13u);
    EXPECT_TRUE(std::holds_alternative<Separator>(advanced[6]));
    EXPECT_EQ(
        std::ranges::count_if(advanced, [](const auto& e) { return std::holds_alternative<RailTool>(e); }),
        12);
    EXPECT_EQ(std::get<RailTool>(advanced[12]).id, "zoom");

    EXPECT_FALSE(shows("default-colours"));
    ui::set_interface_mode(1, h.app);
    redraw();
    EXPECT_TRUE(shows("default-colours")) << h.dump();
}

TEST_F(Rail, AShapeFromTheFlyOutBecomesTheShapesButton) {
    bars::choose_rail_tool(editor.downgrade(), "ellipse", h.window(), h.app);
    EXPECT_EQ(read().tool, shape_tool(ShapeTool::Ellipse));
    EXPECT_EQ(std::get<RailTool>(entries(false)[3]).id, "ellipse");
    EXPECT_EQ(bars::rail_selected_id(read().tool), "ellipse");
    EXPECT_EQ(bars::rail_selected_id(Tool{ToolKind::Frame}), "frame");
}

TEST_F(Rail, ChipsShowTheFirstItemsColours) {
    Item filled = box(1, {10, 10, 50, 50});
    filled.appearance.fill = Solid{Process{Rgb{1, 0, 0}}, 1.0f};
    filled.appearance.stroke = Stroke{Solid{Process{Rgb{0, 0, 1}}, 1.0f}, 0.0};
    open(state_with({filled}));
    redraw();
    EXPECT_EQ(count("slash"), 2u) << "nothing selected";
    select({1});
    redraw();
    EXPECT_EQ(count("slash"), 1u) << "an outline 0 wide shows no colour";
}

TEST_F(Rail, TwoSwapsGiveTheColoursBack) {
    Item filled = box(1, {10, 10, 50, 50});
    filled.appearance.fill = Solid{Process{Rgb{1, 0, 0}}, 1.0f};
    filled.appearance.stroke = Stroke{Solid{Process{Rgb{0, 0, 1}}, 1.0f}, 2.0};
    open(state_with({filled}));
    select({1});
    redraw();
    const auto look = [&] {
        return layout::compose::resolve_object_style(document().styles.objects,
                                                     document().pages[0].items->front());
    };
    const auto before = look();
    const std::size_t start = steps();
    ASSERT_TRUE(h.input().hover("fill-stroke"));
    ASSERT_TRUE(h.input().click("fill-stroke"));
    EXPECT_EQ(steps(), start + 1) << h.dump();
    EXPECT_EQ(look().fill, before.stroke.paint);
    ASSERT_TRUE(h.input().hover("fill-stroke"));
    ASSERT_TRUE(h.input().click("fill-stroke"));
    EXPECT_EQ(steps(), start + 2);
    EXPECT_EQ(last_label(), "Look");
    EXPECT_EQ(look().fill, before.fill);
    EXPECT_EQ(look().stroke.paint, before.stroke.paint);
}

TEST(ChipColour, ConvertsScreenColoursToHsl) {
    struct Case {
        std::uint32_t packed;
        bars::ChipColour expected;
    };
    const Case cases[] = {
        {0x0000ff, {0.0f, 1.0f, 0.5f, 1.0f}},
        {0x00ff00, {1.0f / 3.0f, 1.0f, 0.5f, 1.0f}},
        {0xff0000, {2.0f / 3.0f, 1.0f, 0.5f, 1.0f}},
        {0x808080, {0.0f, 0.0f, 128.0f / 255.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const bars::ChipColour got = bars::chip_colour_of_rgb(c.packed);
        EXPECT_NEAR(got.h, c.expected.h, 1e-6) << c.packed;
        EXPECT_NEAR(got.s, c.expected.s, 1e-6) << c.packed;
        EXPECT_NEAR(got.l, c.expected.l, 1e-6) << c.packed;
    }
    const SwatchBook none;
    EXPECT_FALSE(bars::swatch_chip_colour(std::nullopt, none));
    EXPECT_FALSE(bars::swatch_chip_colour(Paint{Gradient{}}, none));
    Gradient gradient;
    gradient.stops = {{0.0f, Color{Process{Rgb{1, 0, 0}}}}, {1.0f, Color{Process{Rgb{0, 0, 1}}}}};
    EXPECT_NEAR(bars::swatch_chip_colour(Paint{gradient}, none)->h, 0.0f, 1e-6);
}

}  // namespace
}  // namespace quirel_app::editor::testing
