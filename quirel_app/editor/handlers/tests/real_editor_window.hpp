#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/key_bindings.hpp"
#include "gui/tests/real_window.hpp"
#include "gui_kit/root.hpp"
#include "quirel_app/editor/actions/default_key_bindings.hpp"
#include "quirel_app/editor/handlers/action_listeners.hpp"
#include "quirel_app/editor/handlers/canvas_input.hpp"
#include "quirel_app/editor/listeners/canvas_listeners.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "quirel_app/editor/text/text_input.hpp"
#include "ui/decoration.hpp"

namespace quirel_app::editor::testing {

// The editor's window on a real X server: its canvas carries the key listener and takes typed text,
// the root the actions, and keys are typed by xdotool into the focused canvas. Skipped without Xvfb.
struct RealEditorWindow : gui::testing::RealWindowTest {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    gui::Entity<Editor> editor;
    gui::WindowId window_id = 0;

    // Opens the window with the document; the services record unless `services` is given.
    void start(doc_format::DocumentState state, std::shared_ptr<EditorServices> services = nullptr) {
        start_app();
        if (!app_) return;
        auto view =
            app_->new_entity<gui::testing::FunctionView>([&](gui::Context<gui::testing::FunctionView>&) {
                return gui::testing::FunctionView{
                    [this](gui::Window&, gui::Context<gui::testing::FunctionView>& fcx) {
                        if (!editor) return gui::div().size_full().into_element();
                        return editor.update(fcx.app(), [&](Editor& e, EditorContext& cx) {
                            auto canvas = listeners::canvas_host_listeners(
                                gui::div()
                                    .id("canvas")
                                    .size_full()
                                    .key_context("QuirelCanvas")
                                    .track_focus(e.canvas_focus)
                                    .child(ui::paint_hook([this](gui::Window& w, gui::App& a) {
                                        text::handle_canvas_input(editor, w, a);
                                    })),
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
        gui::bind_keys(*app_, default_key_bindings());
        gui::WindowOptions window_options;
        window_options.size = {400, 300};
        window_options.title = "Folvane real window test";
        // In a kit root, as the program's windows are: the sheets and palettes some keys open need one.
        gui_kit::init(*app_);
        auto id = gui_kit::open_platform_window(
            *app_, window_options, [view](gui::Window&, gui::App&) { return gui::AnyView(view); });
        ASSERT_TRUE(id.has_value());
        window_id = *id;
        if (!services) services = recording_services(std::make_shared<ServiceLog>());
        editor = new_editor(*app_, window_id, {{}, {}, services, nullptr});
        editor.update(*app_, [&](Editor& e, EditorContext& cx) {
            open_new_document(e, std::move(state), std::nullopt, no_sample, window(), cx);
        });
        window().refresh();
        ASSERT_TRUE(run_until([&] { return window().frame_count() > 0; }));
        window().focus(editor.read(*app_).canvas_focus);
        window().refresh();
        const std::string x11 = xid(window_id);
        ASSERT_FALSE(x11.empty());
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", x11}));
    }
    void TearDown() override {
        editor = {};
        RealWindowTest::TearDown();
    }
    gui::Window& window() { return *app_->window(window_id); }
};

}  // namespace quirel_app::editor::testing
