#include <gtest/gtest.h>

#include "quirel_app/editor/inspector/tests/object_fixture.hpp"

namespace quirel_app::editor::testing {
namespace {

struct ObjectEffects : ObjectFixture {
    const model::Shadow& shadow(model::Id id) { return *look(id).shadow; }
};

TEST_F(ObjectEffects, TheShadowSwitchesOnWithItsDefaultsAndOffKeepsThem) {
    open_with({box(1, {0, 0, 50, 50})});
    EXPECT_FALSE(has("shadow-x-field"));
    click("obj-shadow");
    EXPECT_EQ(last_label(), "Shadow");
    EXPECT_EQ(shadow(1), (model::Shadow{true, 4, 4, 6, model::SwatchRef{1}, 0.6f}));
    EXPECT_TRUE(has("shadow-x-field") && has("shadow-opacity-field"));
    EXPECT_TRUE(selected("shadow-colour-1"));
    EXPECT_FALSE(has("shadow-colour-none"));
    type_into("shadow-x", "900");
    EXPECT_EQ(shadow(1).x, 500.0) << "points, the upper bound";
    click("obj-shadow");
    EXPECT_FALSE(shadow(1).on);
    EXPECT_EQ(shadow(1).x, 500.0);
    EXPECT_FALSE(has("shadow-x-field"));
}

TEST_F(ObjectEffects, AShadowWithoutStrengthComesOnAtSixty) {
    model::Item item = box(1, {0, 0, 50, 50});
    item.appearance.shadow = model::Shadow{false, 2, 2, 1, model::SwatchRef{1}, 0.0f};
    open_with({item});
    click("obj-shadow");
    EXPECT_TRUE(shadow(1).on);
    EXPECT_EQ(shadow(1).opacity, 0.6f);
    EXPECT_EQ(shadow(1).x, 2.0);
}

TEST_F(ObjectEffects, SoftEdgesOnAndOff) {
    open_with({box(1, {0, 0, 50, 50})});
    click("obj-soft");
    EXPECT_EQ(*look(1).feather, 6.0);
    EXPECT_TRUE(has("soft-width-field"));
    type_into("soft-width", "1000");
    EXPECT_EQ(*look(1).feather, 500.0);
    click("obj-soft");
    EXPECT_EQ(look(1).feather, std::optional<double>(0.0));
    EXPECT_FALSE(has("soft-width-field"));
}

TEST_F(ObjectEffects, AFadeThatEndsBeforeItStartsIsResetAndTheAngleWraps) {
    model::Item item = box(1, {0, 0, 50, 50});
    item.appearance.fade = model::Fade{false, 0.8f, 0.3f, 45};
    open_with({item});
    EXPECT_FALSE(has("fade-start-field"));
    click("obj-fade");
    EXPECT_EQ(last_label(), "Fade");
    EXPECT_EQ(*look(1).fade, (model::Fade{true, 0.0f, 1.0f, 0.0}));
    type_into("fade-angle", "-90");
    EXPECT_EQ(look(1).fade->angle, 270.0);
    type_into("fade-end", "150");
    EXPECT_EQ(look(1).fade->end, 1.0f);
}

TEST_F(ObjectEffects, SeeThroughIsClamped) {
    open_with({box(1, {0, 0, 50, 50})});
    type_into("obj-opacity", "120");
    EXPECT_EQ(*look(1).opacity, 1.0f);
}

}  // namespace
}  // namespace quirel_app::editor::testing
