#include "quirel_app/editor/design/gradient_controls.hpp"

#include <gtest/gtest.h>

#include "quirel_app/editor/look/screen_colours.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"

namespace quirel_app::editor::design {
namespace {

namespace model = layout::model;

const model::Paint kGradient =
    model::Gradient{.kind = model::GradientKind::Linear,
                    .angle = 90.0f,
                    .stops = {{0.0f, model::SwatchRef{1}}, {1.0f, model::SwatchRef{0}}}};

struct SavedGradients : testing::EditorFixture {
    gui::WeakEntity<Editor> handle = editor.downgrade();
    void SetUp() override { open(); }
    std::vector<doc_format::Saved> saved() { return saved_gradients(tab().history().current_state().layout); }
    const model::Item& item(model::Id id) {
        return *find_document_item(tab().history().current_state().layout, id);
    }
};

TEST_F(SavedGradients, SaveApplyAndForget) {
    on_gradient_save(handle, kGradient)(gui::ClickEvent{}, h.window(), h.app);
    on_gradient_save(handle, model::Solid{model::SwatchRef{1}, 1.0f})(gui::ClickEvent{}, h.window(), h.app);
    ASSERT_EQ(saved().size(), 1u);
    EXPECT_EQ(saved()[0].name, "Gradient 1");
    EXPECT_EQ(saved()[0].paint, kGradient);

    on_saved_gradient_chip(handle, {12}, kGradient, 0)(gui::ClickEvent{}, h.window(), h.app);
    EXPECT_EQ(item(13).appearance.fill, kGradient);
    EXPECT_EQ(saved().size(), 1u);

    gui::ClickEvent option;
    option.modifiers.alt = true;
    gui::ClickEvent keyboard = option;
    keyboard.from_keyboard = true;
    on_saved_gradient_chip(handle, {10}, kGradient, 0)(keyboard, h.window(), h.app);
    EXPECT_EQ(saved().size(), 1u);
    EXPECT_EQ(item(10).appearance.fill, kGradient);
    on_saved_gradient_chip(handle, {11}, kGradient, 0)(option, h.window(), h.app);
    EXPECT_TRUE(saved().empty());
    EXPECT_NE(item(11).appearance.fill, kGradient);
}

}  // namespace
}  // namespace quirel_app::editor::design
