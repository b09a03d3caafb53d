#include <gtest/gtest.h>

#include "quirel_app/editor/inspector/tests/object_fixture.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::testing {
namespace {

struct ChooserAndWrap : ObjectFixture {};

TEST_F(ChooserAndWrap, WithoutSwatchesOnlyNoColourAndThePicker) {
    model::Item item = box(1, {0, 0, 50, 50});
    item.appearance.shadow = model::Shadow{true, 4, 4, 6, model::SwatchRef{1}, 0.6f};
    doc_format::DocumentState state = state_with({item});
    state.layout.swatches = {};
    open(std::move(state));
    select({1});
    redraw();
    EXPECT_TRUE(has("obj-fill-none") && has("obj-fill-other"));
    EXPECT_FALSE(has("obj-fill-1"));
    EXPECT_TRUE(has("shadow-colour-other"));
    EXPECT_FALSE(has("shadow-colour-none"));
}

TEST_F(ChooserAndWrap, AnInlineColourSelectsNoChipAndThePickerStoresRgb) {
    model::Item item = box(1, {0, 0, 50, 50});
    open(state_with({item}));
    const model::Swatch& black = document().swatches.swatches[1];
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        object_edit(e, w, cx, &texts::UndoTexts::undo_colour, [&](doc_format::DocumentState& s) {
            s.layout.pages.make_mut(0).items.make_mut()[0].appearance.fill = model::Solid{black.color, 1.0f};
            return EditResult{};
        });
    });
    select({1});
    redraw();
    EXPECT_FALSE(selected("obj-fill-1"));
    EXPECT_FALSE(selected("obj-fill-none"));

    click("obj-fill-other");
    ASSERT_TRUE(h.input().click("color-hex-input"));
    h.input().press("a", gui::Modifiers{.control = true});
    h.window().dispatch_text_input({"ff0000"}, h.app);
    h.app.run_until_idle();
    click("color-apply");
    EXPECT_EQ(look(1).fill,
              model::Paint(model::Solid{model::Color(model::Process(model::Rgb{1, 0, 0})), 1.0f}));
    EXPECT_EQ(last_label(), "Colour");
}

TEST_F(ChooserAndWrap, BoxGivesEightPointsOnlyToAnItemWithoutOffsets) {
    model::Item bare = box(1, {0, 0, 50, 50});
    model::Item spaced = box(2, {60, 0, 50, 50});
    spaced.appearance.wrap = model::Wrap{model::WrapMode::None, model::Insets::all(3)};
    open_with({bare, spaced}, {1});
    EXPECT_FALSE(has("wrap-gap-field"));
    click("wrap-mode-1");
    EXPECT_EQ(last_label(), "Text around");
    EXPECT_EQ(look(1).wrap, (model::Wrap{model::WrapMode::BoundingBox, model::Insets::all(8)}));
    EXPECT_TRUE(has("wrap-gap-field"));
    select({2});
    redraw();
    click("wrap-mode-1");
    EXPECT_EQ(look(2).wrap, (model::Wrap{model::WrapMode::BoundingBox, model::Insets::all(3)}));
    click("wrap-mode-0");
    EXPECT_EQ(look(2).wrap, (model::Wrap{model::WrapMode::None, model::Insets::all(3)}));
    click("wrap-mode-2");
    EXPECT_EQ(look(2).wrap, (model::Wrap{model::WrapMode::Contour, model::Insets::all(3)}));
    type_into("wrap-gap", "5");
    EXPECT_NEAR(look(2).wrap->offset.left, 5 * 2.834645669291339, 1e-9);
    type_into("wrap-gap", "500");
    EXPECT_EQ(look(2).wrap->offset.top, 1000.0);
}

}  // namespace
}  // namespace quirel_app::editor::testing
