#include <gtest/gtest.h>

#include "quirel_app/editor/design/gradient_controls.hpp"
#include "quirel_app/editor/inspector/tests/object_fixture.hpp"
#include "quirel_app/editor/look/screen_colours.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::testing {
namespace {

struct ObjectFill : ObjectFixture {
    static model::Paint gradient(model::GradientKind kind, float angle) {
        return model::Gradient{.kind = kind,
                               .angle = angle,
                               .stops = {{0.0f, model::SwatchRef{2}}, {1.0f, model::SwatchRef{3}}}};
    }
    const model::Gradient& own_gradient(model::Id id) { return std::get<model::Gradient>(*look(id).fill); }
};

TEST_F(ObjectFill, NoFillShowsSolidAndGradientMakesOneFromBlackToPaper) {
    open_with({box(1, {0, 0, 50, 50})});
    EXPECT_TRUE(selected("obj-fill-kind-0"));
    EXPECT_TRUE(selected("obj-fill-none"));
    EXPECT_FALSE(has("obj-tint-field"));
    EXPECT_FALSE(has("obj-gradient-shape-0"));
    click("obj-fill-kind-1");
    EXPECT_EQ(last_label(), "Colour");
    const model::Gradient& made = own_gradient(1);
    EXPECT_EQ(made.kind, model::GradientKind::Linear);
    EXPECT_EQ(made.angle, 270.0f);
    ASSERT_EQ(made.stops.size(), 2u);
    EXPECT_EQ(made.stops[0].color, model::ColorRef(model::SwatchRef{1}));
    EXPECT_EQ(made.stops[1].color, model::ColorRef(model::SwatchRef{0}));
    EXPECT_TRUE(selected("obj-fill-kind-1"));
    EXPECT_TRUE(has("obj-grad-from-1") && has("obj-grad-to-0"));
    EXPECT_TRUE(selected("obj-grad-from-1"));
    EXPECT_TRUE(selected("obj-grad-to-0"));
}

TEST_F(ObjectFill, StrengthInPercent) {
    model::Item item = box(1, {0, 0, 50, 50});
    item.appearance.fill = model::Solid{model::SwatchRef{2}, 0.5f};
    open_with({item});
    ASSERT_TRUE(has("obj-tint-field"));
    EXPECT_TRUE(shows("'50'"));
    EXPECT_TRUE(selected("obj-fill-2"));
    type_into("obj-tint", "150");
    EXPECT_EQ(std::get<model::Solid>(*look(1).fill).tint, 1.0f);
    type_into("obj-tint", "-20");
    EXPECT_EQ(std::get<model::Solid>(*look(1).fill).tint, 0.0f);
}

TEST_F(ObjectFill, TheAngleTurnsIntoOneCircleAndARoundGradientHasNone) {
    model::Item item = box(1, {0, 0, 50, 50});
    item.appearance.fill = gradient(model::GradientKind::Linear, 0);
    open_with({item});
    for (const auto& [typed, stored] : {std::pair{"370", 10.0f}, {"-30", 330.0f}, {"725", 5.0f}}) {
        type_into("obj-gradient-angle", typed);
        EXPECT_EQ(own_gradient(1).angle, stored) << typed;
    }
    click("obj-gradient-shape-1");
    EXPECT_EQ(own_gradient(1).kind, model::GradientKind::Radial);
    EXPECT_FALSE(has("obj-gradient-angle-field"));
}

TEST_F(ObjectFill, SaveGradientStopsAtTwoHundred) {
    model::Item item = box(1, {0, 0, 50, 50});
    item.appearance.fill = gradient(model::GradientKind::Linear, 90);
    doc_format::DocumentState state = state_with({item});
    open(std::move(state));
    select({1});
    redraw();
    click("gradient-save");
    ASSERT_EQ(saved_gradients(document()).size(), 1u);
    EXPECT_EQ(saved_gradients(document())[0].name, "Gradient 1");
    EXPECT_TRUE(has("gradient-saved-0"));
    EXPECT_TRUE(selected("gradient-saved-0"));

    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        object_edit(e, w, cx, &texts::UndoTexts::undo_colour, [&](doc_format::DocumentState& s) {
            std::vector<doc_format::Saved> full(kMostSavedGradients, saved_gradients(s.layout)[0]);
            design::store_saved_gradients(s.layout, full);
            return EditResult{};
        });
    });
    redraw();
    click("gradient-save");
    EXPECT_EQ(saved_gradients(document()).size(), kMostSavedGradients);
}

TEST_F(ObjectFill, StrengthShapeAndAngleLeaveAFillFromTheStyleAlone) {
    model::Item styled = box(2, {0, 0, 50, 50});
    styled.style = "look";
    model::Item own = box(1, {0, 0, 50, 50});
    own.appearance.fill = model::Solid{model::SwatchRef{2}, 1.0f};
    doc_format::DocumentState state = state_with({own, styled});
    model::ObjectStyle style;
    style.id = "look";
    style.name = "Look";
    style.appearance.fill = model::Solid{model::SwatchRef{3}, 1.0f};
    state.layout.styles.objects.push_back(style);
    open(std::move(state));
    select({1, 2});
    redraw();
    type_into("obj-tint", "30");
    EXPECT_EQ(std::get<model::Solid>(*look(1).fill).tint, 0.3f);
    EXPECT_FALSE(look(2).fill.has_value());
}

}  // namespace
}  // namespace quirel_app::editor::testing
