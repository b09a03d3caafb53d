#include <gtest/gtest.h>

#include "quirel_app/editor/handlers/tests/real_editor_window.hpp"

namespace quirel_app::editor::testing {
namespace {

// X buttons 4 and 5 are the wheel turned away from the user and towards them: towards shows what is
// below, so the view's content moves up.
TEST_F(RealEditorWindow, TheWheelMovesThePageAsTheDesktopsOtherProgramsDo) {
    start(sample_state());
    if (IsSkipped() || HasFatalFailure()) return;
    const auto pan_y = [&] { return editor.read(*app_).canvas.read(*app_).viewport.pan_y; };
    ASSERT_TRUE(xdotool({"mousemove", "--window", xid(window_id), "200", "150"}));
    const double before = pan_y();
    ASSERT_TRUE(xdotool({"click", "5"}, [&] { return pan_y() != before; }));
    EXPECT_LT(pan_y(), before);
    const double down = pan_y();
    ASSERT_TRUE(xdotool({"click", "4"}, [&] { return pan_y() != down; }));
    EXPECT_GT(pan_y(), down);
}

}  // namespace
}  // namespace quirel_app::editor::testing
