#include <gtest/gtest.h>

#include "quirel_app/editor/inspector/tests/object_fixture.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::testing {
namespace {

struct ObjectSection : ObjectFixture {};

TEST_F(ObjectSection, ShowsTheFirstItemAndChangesEverySelectedOne) {
    model::Item first = box(1, {0, 0, 50, 50});
    first.appearance.opacity = 0.25f;
    open_with({first, box(2, {60, 0, 50, 50})}, {1, 2});
    ASSERT_TRUE(has("obj-opacity-field"));
    EXPECT_TRUE(shows("'25'"));
    const std::size_t before = steps();
    type_into("obj-opacity", "50");
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(last_label(), "Look");
    EXPECT_EQ(look(1).opacity, 0.5f);
    EXPECT_EQ(look(2).opacity, 0.5f);
    // Every committed number is a step of its own, even the same field twice in a row.
    type_into("obj-opacity", "60");
    EXPECT_EQ(steps(), before + 2);
    EXPECT_EQ(look(2).opacity, 0.6f);
}

TEST_F(ObjectSection, AGroupsMembersChangeAndTheGroupDoesNot) {
    open_with({group_of(3, {box(4, {0, 0, 10, 10}), group_of(5, {box(6, {0, 0, 5, 5})})})});
    type_into("obj-opacity", "40");
    EXPECT_EQ(look(4).opacity, 0.4f);
    EXPECT_EQ(look(6).opacity, 0.4f);
    EXPECT_FALSE(look(3).opacity.has_value());
    EXPECT_FALSE(look(5).opacity.has_value());
}

TEST_F(ObjectSection, AnItemDeletedAfterDrawingIsSkipped) {
    open_with({box(1, {0, 0, 50, 50}), box(2, {60, 0, 50, 50})}, {1, 2});
    // Gone from the document while the section drawn before still holds its id.
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        object_edit(e, w, cx, &texts::UndoTexts::undo_look, [](doc_format::DocumentState& state) {
            auto& items = state.layout.pages.make_mut(0).items.make_mut();
            items.erase(items.begin() + 1);
            return EditResult{};
        });
    });
    click("obj-fill-1");
    EXPECT_EQ(look(1).fill, model::Paint(model::Solid{model::SwatchRef{1}, 1.0f}));
    EXPECT_EQ(selection_ids(read()), (std::vector<model::Id>{1}));
}

TEST_F(ObjectSection, RowsFollowTheKindOfItem) {
    struct Case {
        const char* name;
        model::Item item;
        bool fill, arrows, corner, wrap;
    };
    const Case cases[] = {
        {"rectangle", box(1, {0, 0, 50, 50}), true, false, true, true},
        {"line", shaped(1, model::Line{}), false, true, false, true},
        {"ellipse", shaped(1, model::Ellipse{}), true, false, false, true},
        {"path", shaped(1, model::Path{}), true, false, false, true},
        {"group", group_of(1, {box(2, {0, 0, 5, 5})}), true, false, false, true},
        {"text frame", text_frame(1), true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_with({c.item}, {1});
        EXPECT_EQ(has("obj-fill-none"), c.fill);
        EXPECT_EQ(has("obj-fill-kind-0"), c.fill);
        EXPECT_EQ(has("obj-arrow-start-0"), c.arrows);
        EXPECT_EQ(has("obj-arrow-end-0"), c.arrows);
        EXPECT_EQ(has("obj-corner-field"), c.corner);
        EXPECT_EQ(has("wrap-mode-0"), c.wrap);
        EXPECT_TRUE(has("obj-stroke-w-field"));
        EXPECT_TRUE(has("al-left") && has("al-bottom") && has("obj-center-page") && has("obj-lock"));
    }
}

TEST_F(ObjectSection, BlendOnlyInTheAdvancedMode) {
    open_with({box(1, {0, 0, 50, 50})});
    EXPECT_FALSE(has("obj-blend"));
    ui::set_interface_mode(1, h.app);
    redraw();
    EXPECT_TRUE(has("obj-blend"));
    click("obj-blend");
    ASSERT_TRUE(h.input().click("obj-blend-dropdown-menu-item-1"));
    redraw();
    EXPECT_EQ(look(1).blend, model::BlendMode::Multiply);
    ui::set_interface_mode(0, h.app);
}

TEST_F(ObjectSection, NothingWithoutASelection) {
    open_with({box(1, {0, 0, 50, 50})});
    select({});
    redraw();
    EXPECT_FALSE(has("obj-opacity-field"));
}

}  // namespace
}  // namespace quirel_app::editor::testing
