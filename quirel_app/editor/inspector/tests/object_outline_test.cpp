#include <gtest/gtest.h>

#include "quirel_app/editor/inspector/tests/object_fixture.hpp"

namespace quirel_app::editor::testing {
namespace {

struct ObjectOutline : ObjectFixture {
    const model::Stroke& stroke(model::Id id) { return *look(id).stroke; }
};

TEST_F(ObjectOutline, AWidthGivesAnItemWithoutAnOutlineBlackOrNone) {
    open_with({box(1, {0, 0, 50, 50}), box(2, {60, 0, 50, 50})}, {1});
    type_into("obj-stroke-w", "2");
    EXPECT_EQ(last_label(), "Outline");
    EXPECT_EQ(stroke(1).width, 2.0);
    EXPECT_EQ(stroke(1).paint, model::Paint(model::Solid{model::SwatchRef{1}, 1.0f}));
    EXPECT_EQ(stroke(1).dash, model::DashStyle::Solid);
    select({2});
    redraw();
    type_into("obj-stroke-w", "0");
    EXPECT_EQ(stroke(2).width, 0.0);
    EXPECT_EQ(stroke(2).paint, model::Paint(model::NoPaint{}));
    type_into("obj-stroke-w", "1500");
    EXPECT_EQ(stroke(2).width, 1000.0);
}

TEST_F(ObjectOutline, DottedOnNoOutlineIsInvisibleUntilAColourIsChosen) {
    open_with({box(1, {0, 0, 50, 50})});
    click("obj-dash-2");
    EXPECT_EQ(stroke(1).dash, model::DashStyle::Dotted);
    EXPECT_EQ(stroke(1).width, 1.0);
    EXPECT_EQ(stroke(1).paint, model::Paint(model::NoPaint{}));
    EXPECT_TRUE(selected("obj-dash-2"));
    click("obj-stroke-1");
    EXPECT_EQ(stroke(1).paint, model::Paint(model::Solid{model::SwatchRef{1}, 1.0f}));
    EXPECT_EQ(stroke(1).dash, model::DashStyle::Dotted);
}

TEST_F(ObjectOutline, ALineEndsInArrowsAndABarSelectsNoSegment) {
    model::Item line = shaped(1, model::Line{});
    line.appearance.stroke = model::Stroke{};
    line.appearance.stroke->end = model::Arrowhead::Bar;
    open_with({line});
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(selected("obj-arrow-end-" + std::to_string(i))) << i;
    EXPECT_TRUE(selected("obj-arrow-start-0"));
    click("obj-arrow-start-1");
    EXPECT_EQ(stroke(1).start, model::Arrowhead::Triangle);
    EXPECT_EQ(stroke(1).end, model::Arrowhead::Bar);
}

TEST_F(ObjectOutline, RoundCornersInTheDocumentsUnit) {
    open_with({box(1, {0, 0, 50, 50})});
    type_into("obj-corner", "2");
    EXPECT_NEAR(*look(1).corner_radius, 5.669291338582678, 1e-9) << "millimetres";
    set_units(doc_format::Units::Inches);
    type_into("obj-corner", "200");
    EXPECT_EQ(*look(1).corner_radius, 10000.0);
    EXPECT_EQ(last_label(), "Look");
}

}  // namespace
}  // namespace quirel_app::editor::testing
