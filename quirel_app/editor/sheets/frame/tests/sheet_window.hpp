#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "quirel_app/editor/sheets/views/sheet_views.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::testing {

// An editor in a headless window with the kit's root, its sheets drawn by their views and opened as
// real dialogs. The page holds one button, "opener", which has the focus before a sheet opens.
struct SheetWindow : ::testing::Test {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    gui_kit::testing::KitHarness h{
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            return gui::div().p(gui::px(10)).child(gui_kit::button("opener").label("Open")).into_element();
        },
        {800, 900}};
    std::shared_ptr<ServiceLog> services_log = std::make_shared<ServiceLog>();
    std::optional<gui::Entity<Editor>> editor;
    std::optional<gui::FocusId> before;

    SheetWindow() {
        auto services = recording_services(services_log);
        sheets::fill_sheet_services(*services);
        editor = new_editor(h.app, h.window_id, {{}, {}, services, nullptr});
        h.app.run_until_idle();
        EXPECT_TRUE(h.input().click("opener"));
        before = h.window().focused();
    }
    template <typename F>
    decltype(auto) run(F&& f) {
        return editor->update(h.app, [&](Editor& e, EditorContext& cx) { return f(e, h.window(), cx); });
    }
    void open(doc_format::DocumentState state = sample_state()) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, std::move(state), std::nullopt, no_sample, w, cx);
        });
        h.app.run_until_idle();
    }
    const doc::DocumentHistory& history() {
        return *run([](Editor& e, gui::Window&, EditorContext&) { return &e.current()->history(); });
    }
    const doc_format::DocumentState& document() { return history().current_state(); }
    std::size_t steps() { return history().steps.size(); }
    std::size_t dialogs() { return gui_kit::open_dialog_count(h.app, h.window_id); }
    // Types the text over what the field holds and leaves the field, which commits it and then shows
    // its owner's value (Enter would also press the sheet's default button).
    void type(std::string_view id, std::string_view text) {
        auto input = h.input();
        ASSERT_TRUE(input.click(id)) << id;
        input.press("a", gui::Modifiers{true, false, false, false, false});
        h.window().dispatch_text_input({std::string(text)}, h.app);
        h.app.run_until_idle();
        input.press("tab");
        h.app.run_until_idle();
        h.redraw();
        h.redraw();
    }
    bool click(std::string_view id) {
        const bool found = h.input().click(id);
        h.app.run_until_idle();
        return found;
    }
    std::string texts(std::string_view id) { return gui_kit::testing::texts_under(h.window(), id); }
    // The text a numeric field shows, and its unit.
    std::string shown(std::string_view id) { return texts(id); }
    std::string suffix(std::string_view id) {
        const std::string all = texts(std::string(id) + "-field");
        const auto bar = all.rfind('|');
        return bar == std::string::npos ? std::string() : all.substr(bar + 1);
    }
    const gui::FrameNode* node(std::string_view id) { return h.window().frame_record().find(id); }
    bool toast_shown() {
        return h.app.has_global<ui::ToastState>() && h.app.global<ui::ToastState>().current.has_value();
    }
    // The width of the topmost dialog.
    float dialog_width() {
        const auto root = gui_kit::root_of(h.app, h.window_id);
        if (!root || root->read(h.app).dialogs().empty()) return 0;
        const auto bounds = h.bounds("dialog-" + std::to_string(root->read(h.app).dialogs().back().id));
        return bounds ? bounds->size.width : 0;
    }
};

}  // namespace quirel_app::editor::testing
