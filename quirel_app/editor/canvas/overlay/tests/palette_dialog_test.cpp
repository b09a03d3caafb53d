#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui/headless.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "quirel_app/editor/canvas/palette_dialog.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

struct Palette {
    gui::AnyElement render(gui::Window&, gui::Context<Palette>&) {
        return gui::div().id("palette").w(gui::percent(100)).h(gui::px(120)).into_element();
    }
};

TEST(PaletteDialog, Is640WideAnd80FromTheTopWithThePaletteInside) {
    gui_kit::testing::KitHarness h(
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) { return gui::div().into_element(); },
        {1000, 700});
    auto palette = h.app.new_entity<Palette>([](gui::Context<Palette>&) { return Palette{}; });
    const gui_kit::DialogId id =
        gui_kit::open_dialog(h.window(), h.app, palette_dialog_builder(gui::AnyView(palette)));
    h.redraw();
    const auto dialog = h.bounds("dialog-" + std::to_string(id));
    ASSERT_TRUE(dialog) << gui::headless::dump_tree(h.window());
    EXPECT_EQ(dialog->size.width, 640);
    EXPECT_EQ(dialog->origin.y, 80);
    EXPECT_EQ(dialog->origin.x, (1000 - 640) / 2);
    const auto content = h.bounds("palette");
    ASSERT_TRUE(content) << gui::headless::dump_tree(h.window());
    EXPECT_GE(content->origin.y, 80);
}

}  // namespace
}  // namespace quirel_app::editor::canvas_edit
