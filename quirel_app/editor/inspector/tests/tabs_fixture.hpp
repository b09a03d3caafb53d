#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gui_kit/tests/kit_harness.hpp"
#include "layout/model/item_lookup.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/inspector/inspector.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "shell/tests/temp_folder.hpp"
#include "texts/areas/undo.hpp"
#include "texts/tests/language_guard.hpp"

namespace quirel_app::editor::inspector::testing {

namespace model = layout::model;

// One inspector tab body of a headless editor, drawn alone in a panel-wide window.
struct TabFixture : texts::LanguageTest {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    std::shared_ptr<editor::testing::ServiceLog> log = std::make_shared<editor::testing::ServiceLog>();
    gui::Entity<Editor> editor;
    std::uint8_t shown_tab = 1;  // 1 Styles, 2 Pages
    // Drawn above the tab when set, in the editor's update: a stand-in for other parts of the window.
    std::function<gui::AnyElement(Editor&, EditorContext&)> above;
    gui_kit::testing::KitHarness h{
        [this](gui::Window& window, gui::Context<gui_kit::testing::FunctionView>& cx) {
            if (!editor) return gui::div().into_element();
            return editor.update(cx.app(), [&](Editor& e, EditorContext& ecx) {
                auto body =
                    shown_tab == 1 ? inspector_styles(e, window, ecx) : inspector_pages(e, window, ecx);
                if (!above) return body;
                return gui::div().flex_col().child(above(e, ecx)).child(std::move(body)).into_element();
            });
        },
        {300, 1200}};

    TabFixture() {
        editor = new_editor(h.app, h.window_id, {{}, {}, editor::testing::recording_services(log), nullptr});
        h.redraw();
    }

    template <typename F>
    decltype(auto) run(F&& f) {
        return editor.update(h.app, [&](Editor& e, EditorContext& cx) { return f(e, h.window(), cx); });
    }
    void open(doc_format::DocumentState state = editor::testing::sample_state()) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, std::move(state), std::nullopt, no_sample, w, cx);
        });
        h.redraw();
    }
    DocumentTab& tab() {
        return editor.update(h.app, [](Editor& e, EditorContext&) -> DocumentTab& { return *e.current(); });
    }
    const model::Document& document() { return tab().history().current_state().layout; }
    std::size_t steps() { return tab().history().steps.size(); }
    // Commits a change of the document as a step of its own.
    void edit(const std::function<void(model::Document&)>& change) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            object_edit(e, w, cx, &texts::UndoTexts::undo_text_style,
                        [&](doc_format::DocumentState& s) -> EditResult {
                            change(s.layout);
                            return {};
                        });
        });
        h.redraw();
    }
    void select(std::vector<model::Id> ids) {
        tab().history().selection = std::move(ids);
        h.redraw();
    }
    const gui::FrameNode* node(std::string_view id) { return h.window().frame_record().find(id); }
    bool has(std::string_view id) { return node(id) != nullptr; }
    bool disabled(std::string_view id) {
        const gui::FrameNode* n = node(id);
        EXPECT_NE(n, nullptr) << id;
        return n && n->states.disabled;
    }
    bool selected(std::string_view id) {
        const gui::FrameNode* n = node(id);
        EXPECT_NE(n, nullptr) << id;
        return n && n->states.selected;
    }
    std::string texts(std::string_view id) { return gui_kit::testing::texts_under(h.window(), id); }
    bool click(std::string_view id, gui::Modifiers modifiers = {}) {
        const bool found = h.input().click(id, gui::MouseButton::Left, modifiers);
        h.redraw();
        return found;
    }
};

}  // namespace quirel_app::editor::inspector::testing
