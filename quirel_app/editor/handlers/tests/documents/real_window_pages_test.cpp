#include <gtest/gtest.h>

#include "quirel_app/editor/canvas/refresh.hpp"
#include "quirel_app/editor/handlers/tests/real_editor_window.hpp"

namespace quirel_app::editor::testing {
namespace {

// With the canvas's own page service, so that showing a page makes it current.
TEST_F(RealEditorWindow, PageDownMakesTheNextPageCurrent) {
    auto services = recording_services(std::make_shared<ServiceLog>());
    canvas_edit::fill_canvas_services(*services);
    start(sample_state(), services);
    if (IsSkipped() || HasFatalFailure()) return;
    const auto current = [&] { return editor.read(*app_).tabs[0].current_page; };
    ASSERT_EQ(current(), 0u);
    ASSERT_TRUE(xdotool({"key", "Next"}, [&] { return current() != 0; }));
    EXPECT_EQ(current(), 1u);
}

}  // namespace
}  // namespace quirel_app::editor::testing
