#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "gui/view.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/canvas/refresh.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "quirel_app/editor/window/window_services.hpp"
#include "shell/app_info.hpp"
#include "shell/tests/temp_folder.hpp"
#include "texts/tests/language_guard.hpp"
#include "ui/appearance.hpp"

namespace quirel_app::editor::window::testing {

// An editor window as the application opens it, headless at 1400 × 880 with the pinned fonts: the
// editor entity is the window's view.
struct WindowFixture : texts::LanguageTest {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    std::shared_ptr<editor::testing::ServiceLog> log = std::make_shared<editor::testing::ServiceLog>();
    gui::Entity<Editor> editor;  // before the harness, whose first frame renders it
    gui_kit::testing::KitHarness h{[this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
                                       if (!editor) return gui::div().into_element();
                                       return gui::AnyView(editor).into_element();
                                   },
                                   {1400, 880}};

    WindowFixture() {
        shell::set_app(shell::folvane_app_info());
        ui::install_theme(h.app);  // the application's colours, not the kit's
        auto services = editor::testing::recording_services(log);
        canvas_edit::fill_canvas_services(*services);
        fill_window_services(*services);
        editor = new_editor(h.app, h.window_id, {{}, {}, services, nullptr});
        h.redraw();
    }

    template <typename F>
    decltype(auto) run(F&& f) {
        return editor.update(h.app, [&](Editor& e, EditorContext& cx) { return f(e, h.window(), cx); });
    }
    const Editor& read() { return editor.read(h.app); }
    void open(doc_format::DocumentState state = editor::testing::sample_state(),
              std::optional<std::string> name = std::nullopt) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, std::move(state), std::move(name), no_sample, w, cx);
        });
        settle();
    }
    // Two frames: the one that lays the canvas out, and the one that follows it.
    void settle() {
        h.redraw();
        h.redraw();
    }
    const gui::FrameNode* node(std::string_view id) { return h.window().frame_record().find(id); }
    bool has(std::string_view id) { return node(id) != nullptr; }
    std::string texts(std::string_view id) { return gui_kit::testing::texts_under(h.window(), id); }
    // Whether a text element shows exactly this text anywhere in the window.
    bool shows(std::string_view text) {
        for (const auto& n : h.window().frame_record().nodes)
            if (n.text == text) return true;
        return false;
    }
};

}  // namespace quirel_app::editor::window::testing
