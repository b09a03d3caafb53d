#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "quirel_app/editor/handlers/sheet_opening.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "shell/tests/temp_folder.hpp"
#include "texts/tests/language_guard.hpp"

namespace quirel_app::editor::testing {

// A sheet `S` drawn alone over an editor holding a document: what its confirm commits lands there.
template <typename S>
struct SheetAlone : texts::LanguageTest {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    gui::Entity<S> sheet;
    gui_kit::testing::KitHarness h{[this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
                                       if (!sheet) return gui::div().into_element();
                                       return gui::AnyView(sheet).into_element();
                                   },
                                   {520, 760}};
    std::shared_ptr<ServiceLog> log = std::make_shared<ServiceLog>();
    gui::Entity<Editor> editor = new_editor(h.app, h.window_id, {{}, {}, recording_services(log), nullptr});

    void open_document(doc_format::DocumentState state) {
        editor.update(h.app, [&](Editor& e, EditorContext& cx) {
            open_new_document(e, std::move(state), std::nullopt, no_sample, h.window(), cx);
        });
    }
    // `make(document, editor handle)` gives the sheet as its opener would.
    template <typename Make>
    void show(Make make) {
        S made = editor.update(h.app, [&](Editor& e, EditorContext& cx) {
            return make(current_step_document(e)->layout, cx.weak_entity());
        });
        sheet = h.app.new_entity<S>([&](gui::Context<S>&) { return std::move(made); });
        h.redraw();
    }
    gui::Entity<gui_kit::InputState> input(std::string text) {
        return new_text_input(h.app, false, std::move(text));
    }
    const S& read() { return sheet.read(h.app); }
    const DocumentTab& tab() { return *editor.read(h.app).current(); }
    const layout::model::Document& document() { return tab().history().current_state().layout; }
    std::size_t steps() { return tab().history().steps.size(); }
    std::string last_step() { return std::string(tab().history().steps.back().label.text()); }
    std::string shown(std::string_view id) { return gui_kit::testing::texts_under(h.window(), id); }
    void click(std::string_view id) {
        ASSERT_TRUE(h.input().click(id)) << id;
        h.redraw();
    }
    void type_into(std::string_view id, std::string_view text) {
        click(id);
        h.input().press("a", gui::Modifiers{.control = true});
        h.window().dispatch_text_input({std::string(text)}, h.app);
        // Leaving the field commits it; Enter would also press the sheet's default button.
        h.window().blur();
        h.redraw();
        h.redraw();
    }
};

}  // namespace quirel_app::editor::testing
