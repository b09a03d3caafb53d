#include <gtest/gtest.h>

#include "gui/key_bindings.hpp"
#include "gui/tests/real_window.hpp"
#include "quirel_app/editor/actions/default_key_bindings.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/handlers/action_listeners.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor {
namespace {

// An editor window on a real X server, its keys typed by xdotool.
class RealEditorWindow : public gui::testing::RealWindowTest {
  protected:
    void SetUp() override { start_app(); }
    void TearDown() override {
        editor_ = {};
        RealWindowTest::TearDown();
    }
    std::size_t step() { return editor_.read(*app_).tabs[0].history().current_step; }

    shell::testing::TempFolder folder_;
    platform::testing::EnvironmentGuard data_home_{"XDG_DATA_HOME", folder_.path().string()};
    gui::Entity<Editor> editor_;
};

TEST_F(RealEditorWindow, CtrlZAndCtrlShiftZUndoAndRedoAnEdit) {
    gui::FocusHandle canvas_focus = app_->new_focus_handle();
    auto view = app_->new_entity<gui::testing::FunctionView>([&](gui::Context<gui::testing::FunctionView>&) {
        return gui::testing::FunctionView{[&](gui::Window&, gui::Context<gui::testing::FunctionView>& fcx) {
            if (!editor_) return gui::div().size_full().into_element();
            return editor_.update(fcx.app(), [&](Editor&, EditorContext& cx) {
                auto canvas =
                    gui::div().id("canvas").size_full().key_context("QuirelCanvas").track_focus(canvas_focus);
                return register_editor_actions(
                           gui::div().size_full().key_context("QuirelEditor").child(std::move(canvas)), cx)
                    .into_element();
            });
        }};
    });
    gui::bind_keys(*app_, default_key_bindings());
    gui::WindowOptions options;
    options.size = {400, 300};
    options.title = "Folvane editor test";
    auto id = platform_->open_window(options, [&](gui::Window&, gui::App&) { return gui::AnyView(view); });
    ASSERT_TRUE(id.has_value()) << id.error().to_string();
    gui::Window& window = *app_->window(*id);
    editor_ = new_editor(
        *app_, *id, {{}, {}, testing::recording_services(std::make_shared<testing::ServiceLog>()), nullptr});
    editor_.update(*app_, [&](Editor& e, EditorContext& cx) {
        open_new_document(e, testing::sample_state(), std::nullopt, no_sample, window, cx);
        object_edit(e, window, cx, &texts::UndoTexts::undo_move,
                    [](doc_format::DocumentState& s) -> EditResult {
                        s.layout.pages.make_mut(0).items.make_mut().clear();
                        return {};
                    });
    });
    window.refresh();
    ASSERT_TRUE(platform_->run_until([&] { return window.frame_count() > 0; }, std::chrono::seconds(60)));
    window.focus(canvas_focus);
    window.refresh();
    ASSERT_EQ(step(), 1u);

    const auto x11 = platform_->sdl_window(*id)->x11_window();
    ASSERT_TRUE(x11.has_value());
    const std::string xid = std::to_string(*x11);
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", xid}, [] { return true; }));
    ASSERT_TRUE(xdotool({"key", "ctrl+z"}, [&] { return step() == 0; }));
    EXPECT_TRUE(editor_.read(*app_).tabs[0].history().current_state().layout.pages[0].items->size() == 2);
    ASSERT_TRUE(xdotool({"key", "ctrl+shift+z"}, [&] { return step() == 1; }));
    EXPECT_TRUE(editor_.read(*app_).tabs[0].history().current_state().layout.pages[0].items->empty());
}

}  // namespace
}  // namespace quirel_app::editor
