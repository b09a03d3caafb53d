#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "gui_kit/root.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/actions/catalogue.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/sheets/views/sheet_views.hpp"
#include "quirel_app/editor/sheets/views/tool_sheet_views.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "shell/tests/temp_folder.hpp"

namespace quirel_app::editor::testing {

// An editor in a window with the kit's dialog layer and the real sheet views; the page under the
// dialogs keeps the focus between them and counts the commands that reach it.
struct ToolSheets : ::testing::Test {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    std::map<std::string, int> runs;
    std::optional<gui::FocusHandle> focus;
    gui_kit::testing::KitHarness h{[this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>& cx) {
                                       if (!focus) focus = cx.app().new_focus_handle();
                                       auto count = [this](std::string name) {
                                           return [this, name](const auto&, gui::Window&, gui::App&) {
                                               ++runs[name];
                                           };
                                       };
                                       return gui::div()
                                           .id("page")
                                           .size_full()
                                           .track_focus(*focus)
                                           .on_action<quirel::NewDocument>(count("NewDocument"))
                                           .on_action<quirel::InsertCrossRef>(count("InsertCrossRef"))
                                           .on_action<quirel::Save>(count("Save"))
                                           .into_element();
                                   },
                                   {1000, 800}};
    std::shared_ptr<ServiceLog> log = std::make_shared<ServiceLog>();
    gui::Entity<Editor> editor = new_editor(h.app, h.window_id, {{}, {}, tool_services(log), nullptr});

    static std::shared_ptr<EditorServices> tool_services(std::shared_ptr<ServiceLog> log) {
        auto services = recording_services(std::move(log));
        sheets::fill_sheet_services(*services);
        return services;
    }
    void SetUp() override {
        h.app.run_until_idle();
        h.window().focus(*focus);
        h.redraw();
    }
    template <typename F>
    decltype(auto) run(F&& f) {
        return editor.update(h.app, [&](Editor& e, EditorContext& cx) { return f(e, h.window(), cx); });
    }
    template <typename A, typename H>
    void act(H handler) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { handler(e, A{}, w, cx); });
        h.redraw();
    }
    void open(doc_format::DocumentState state = sample_state()) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, std::move(state), std::nullopt, no_sample, w, cx);
        });
    }
    std::size_t dialogs() { return gui_kit::open_dialog_count(h.app, h.window_id); }
    std::string dialog_id() {
        for (const gui::FrameNode& node : h.window().frame_record().nodes)
            if (node.id.starts_with("dialog-")) return node.id;
        return {};
    }
    std::optional<gui::Bounds> dialog_bounds() { return h.bounds(dialog_id()); }
    bool click(std::string_view id) {
        const bool found = h.input().click(id);
        h.redraw();
        return found;
    }
    std::string texts(std::string_view id) { return gui_kit::testing::texts_under(h.window(), id); }
    const doc_format::DocumentState& state() {
        return editor.read(h.app).current()->history().current_state();
    }
    std::size_t steps() { return editor.read(h.app).current()->history().steps.size(); }
    const layout::model::Story& story() { return *layout::model::find_story(state().layout, 30); }
    std::string paragraph_text(std::size_t i) {
        return layout::model::paragraph_text(std::get<layout::model::Para>(story().blocks.at(i)));
    }
    std::optional<TextCaret> caret() { return editor.read(h.app).current()->caret; }
    // Replaces the focused input's text.
    void retype(std::string_view text) {
        h.input().press("a", gui::Modifiers{.control = true});
        h.input().press("backspace");
        h.window().dispatch_text_input({std::string(text)}, h.app);
        h.app.run_until_idle();
        h.redraw();
    }
};

}  // namespace quirel_app::editor::testing
