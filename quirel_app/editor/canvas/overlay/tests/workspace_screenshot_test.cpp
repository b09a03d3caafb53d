#include <gtest/gtest.h>

#include <chrono>

#include "gui_kit/theme.hpp"
#include "quirel_app/editor/canvas/overlay/tests/canvas_host.hpp"
#include "shell/settings_store.hpp"
#include "ui/tests/reference_image.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

struct WorkspaceScreenshot : testing::CanvasHost {
    WorkspaceScreenshot() : CanvasHost(::canvas::pool::render_pool()) {}
    void SetUp() override {
        shell::Preferences preferences;
        preferences.rulers = true;
        preferences.hidden_chars = true;
        preferences.baseline_grid = false;
        h.app.set_global(shell::SettingsGlobal{std::make_shared<shell::PreferencesStore>(preferences)});
        open(testing::overlay_state());
        tab().history().selection = {testing::kTurned};
    }
    // Redraws until every visible tile of the current snapshot has arrived.
    bool settle() {
        run([](Editor& e, gui::Window& w, EditorContext& cx) { refresh_canvas(e, w, cx); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            h.redraw();
            if (frame && frame->complete) return true;
            h.app.wait_for_work(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
        }
        return false;
    }
    void compare_with_reference(const char* name) {
        ui::testing::expect_matches_reference(h.window(), "quirel_app/editor/canvas/overlay/tests/data",
                                              name);
    }
};

TEST_F(WorkspaceScreenshot, FacingPagesWithTheirOverlayInTheLightAppearance) {
    ASSERT_TRUE(settle());
    compare_with_reference("workspace_light.png");
}

TEST_F(WorkspaceScreenshot, FacingPagesWithTheirOverlayInTheDarkAppearance) {
    gui_kit::set_theme_mode(h.app, gui_kit::ThemeMode::Dark);
    ASSERT_TRUE(settle());
    compare_with_reference("workspace_dark.png");
}

TEST_F(WorkspaceScreenshot, PreviewShowsThePagesWithoutTheHiddenElements) {
    run([](Editor& e, gui::Window&, EditorContext&) { e.preview_mode = true; });
    ASSERT_TRUE(settle());
    compare_with_reference("workspace_preview.png");
}

}  // namespace
}  // namespace quirel_app::editor::canvas_edit
