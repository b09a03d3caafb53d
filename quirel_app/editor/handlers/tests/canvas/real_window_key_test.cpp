#include <gtest/gtest.h>

#include "gui/key_bindings.hpp"
#include "gui/sdl_platform.hpp"
#include "gui/tests/harness.hpp"
#include "gui/tests/xvfb.hpp"
#include "quirel_app/editor/action_listeners.hpp"
#include "quirel_app/editor/actions/default_key_bindings.hpp"
#include "quirel_app/editor/handlers/canvas_input.hpp"
#include "quirel_app/editor/listeners/canvas_listeners.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "quirel_app/editor/tests/xdotool.hpp"

namespace quirel_app::editor::handlers {
namespace {

// The editor's window on a real X server, its canvas carrying the key listener, keys typed by xdotool.
TEST(RealCanvasWindow, XdotoolRightNudgesTheSelectedRectangle) {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    gui::testing::Xvfb xvfb;
    if (!xvfb.running()) GTEST_SKIP() << "Xvfb could not be started";
    auto started = gui::sdl::SdlPlatform::start();
    ASSERT_TRUE(started.has_value()) << started.error().to_string();
    std::unique_ptr<gui::sdl::SdlPlatform> platform = std::move(*started);
    gui::AppOptions options;
    options.clipboard = platform->clipboard();
    options.text_system = gui::testing::test_text_system();
    auto app = std::make_unique<gui::App>(options);
    platform->attach(*app);
    gui::Entity<Editor> editor;
    {
        auto view =
            app->new_entity<gui::testing::FunctionView>([&](gui::Context<gui::testing::FunctionView>&) {
                return gui::testing::FunctionView{
                    [&](gui::Window&, gui::Context<gui::testing::FunctionView>& fcx) {
                        if (!editor) return gui::div().size_full().into_element();
                        return editor.update(fcx.app(), [&](Editor& e, EditorContext& cx) {
                            auto canvas = listeners::canvas_host_listeners(
                                gui::div()
                                    .id("canvas")
                                    .size_full()
                                    .key_context("QuirelCanvas")
                                    .track_focus(e.canvas_focus),
                                editor.downgrade(),
                                {&on_canvas_press, &on_canvas_middle_press, &on_canvas_key,
                                 &listeners::on_canvas_key_up, &on_canvas_scroll, &on_canvas_pinch});
                            return register_editor_actions(gui::div()
                                                               .size_full()
                                                               .key_context("QuirelEditor")
                                                               .child(std::move(canvas)),
                                                           cx)
                                .into_element();
                        });
                    }};
            });
        gui::bind_keys(*app, default_key_bindings());
        gui::WindowOptions window_options;
        window_options.size = {400, 300};
        window_options.title = "Folvane canvas key test";
        auto id = platform->open_window(window_options,
                                        [&](gui::Window&, gui::App&) { return gui::AnyView(view); });
        ASSERT_TRUE(id.has_value()) << id.error().to_string();
        gui::Window& window = *app->window(*id);
        editor = new_editor(
            *app, *id,
            {{}, {}, testing::recording_services(std::make_shared<testing::ServiceLog>()), nullptr});
        editor.update(*app, [&](Editor& e, EditorContext& cx) {
            open_new_document(e, testing::sample_state(), std::nullopt, no_sample, window, cx);
            set_selection(e, {10}, cx);
        });
        window.refresh();
        ASSERT_TRUE(platform->run_until([&] { return window.frame_count() > 0; }, std::chrono::seconds(5)));
        window.focus(editor.read(*app).canvas_focus);
        window.refresh();
        const auto left = [&] {
            const auto& state = editor.read(*app).tabs[0].history().current_state();
            return find_document_item(state.layout, 10)->bounds.x0;
        };
        const double before = left();

        const auto x11 = platform->sdl_window(*id)->x11_window();
        ASSERT_TRUE(x11.has_value());
        const auto xdotool = [&](std::vector<std::string> arguments, const std::function<bool()>& settled) {
            return testing::run_xdotool(*platform, std::move(arguments), settled);
        };
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", std::to_string(*x11)}, [] { return true; }));
        ASSERT_TRUE(xdotool({"key", "Right"}, [&] { return left() != before; }));
        EXPECT_EQ(left(), before + 1);
    }
    editor = {};
    platform->detach();
    app.reset();
    platform.reset();
}

}  // namespace
}  // namespace quirel_app::editor::handlers
