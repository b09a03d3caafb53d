#include <gtest/gtest.h>

#include "quirel_app/editor/handlers/tests/real_editor_window.hpp"

namespace quirel_app::editor::testing {
namespace {

TEST_F(RealEditorWindow, XdotoolRightNudgesTheSelectedRectangle) {
    start(sample_state());
    if (IsSkipped() || HasFatalFailure()) return;
    editor.update(*app_, [](Editor& e, EditorContext& cx) { set_selection(e, {10}, cx); });
    const auto left = [&] {
        const auto& state = editor.read(*app_).tabs[0].history().current_state();
        return find_document_item(state.layout, 10)->bounds.x0;
    };
    const double before = left();
    ASSERT_TRUE(xdotool({"key", "Right"}, [&] { return left() != before; }));
    EXPECT_EQ(left(), before + 1);
}

}  // namespace
}  // namespace quirel_app::editor::testing
