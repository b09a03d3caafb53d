#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

namespace quirel_app::editor::testing {

// The editor's window on a real X server: its canvas carries the key listener, the root the actions,
// and keys are typed by xdotool into the focused canvas. Skipped without Xvfb.
struct RealEditorWindow : ::testing::Test {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    gui::testing::Xvfb xvfb;
    std::unique_ptr<gui::sdl::SdlPlatform> platform;
    std::unique_ptr<gui::App> app;
    gui::Entity<Editor> editor;
    gui::WindowId window_id = 0;

    // Opens the window with the document; the services record unless `services` is given.
    void start(doc_format::DocumentState state, std::shared_ptr<EditorServices> services = nullptr) {
        if (!xvfb.running()) GTEST_SKIP() << "Xvfb could not be started";
        auto started = gui::sdl::SdlPlatform::start();
        ASSERT_TRUE(started.has_value()) << started.error().to_string();
        platform = std::move(*started);
        gui::AppOptions options;
        options.clipboard = platform->clipboard();
        options.text_system = gui::testing::test_text_system();
        app = std::make_unique<gui::App>(options);
        platform->attach(*app);
        auto view =
            app->new_entity<gui::testing::FunctionView>([&](gui::Context<gui::testing::FunctionView>&) {
                return gui::testing::FunctionView{
                    [this](gui::Window&, gui::Context<gui::testing::FunctionView>& fcx) {
                        if (!editor) return gui::div().size_full().into_element();
                        return editor.update(fcx.app(), [&](Editor& e, EditorContext& cx) {
                            auto canvas = listeners::canvas_host_listeners(
                                gui::div()
                                    .id("canvas")
                                    .size_full()
                                    .key_context("QuirelCanvas")
                                    .track_focus(e.canvas_focus),
                                editor.downgrade(),
                                {&handlers::on_canvas_press, &handlers::on_canvas_middle_press,
                                 &handlers::on_canvas_key, &listeners::on_canvas_key_up,
                                 &handlers::on_canvas_scroll, &handlers::on_canvas_pinch});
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
        window_options.title = "Folvane real window test";
        auto id = platform->open_window(window_options,
                                        [view](gui::Window&, gui::App&) { return gui::AnyView(view); });
        ASSERT_TRUE(id.has_value()) << id.error().to_string();
        window_id = *id;
        if (!services) services = recording_services(std::make_shared<ServiceLog>());
        editor = new_editor(*app, window_id, {{}, {}, services, nullptr});
        editor.update(*app, [&](Editor& e, EditorContext& cx) {
            open_new_document(e, std::move(state), std::nullopt, no_sample, window(), cx);
        });
        window().refresh();
        ASSERT_TRUE(
            platform->run_until([&] { return window().frame_count() > 0; }, std::chrono::seconds(60)));
        window().focus(editor.read(*app).canvas_focus);
        window().refresh();
        const auto x11 = platform->sdl_window(window_id)->x11_window();
        ASSERT_TRUE(x11.has_value());
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", std::to_string(*x11)}, [] { return true; }));
    }
    void TearDown() override {
        editor = {};
        if (platform) platform->detach();
        app.reset();
        platform.reset();
    }
    gui::Window& window() { return *app->window(window_id); }
    bool xdotool(std::vector<std::string> arguments, const std::function<bool()>& settled) {
        return run_xdotool(*platform, std::move(arguments), settled);
    }
};

}  // namespace quirel_app::editor::testing
