#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/div.hpp"
#include "gui/headless.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/sheets/frame/sheet_dialog.hpp"
#include "quirel_app/editor/sheets/views/sheet_views.hpp"
#include "quirel_app/editor/text/tests/text_fixture.hpp"
#include "texts/language.hpp"
#include "ui/appearance.hpp"
#include "ui/tests/reference_image.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::testing {

// An editor in a window with the kit's root, its sheets filled in and opening as real dialogs.
struct TextSheetWindow : ::testing::Test {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    gui_kit::testing::KitHarness h{
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>& cx) {
            return gui::div().size_full().bg(gui_kit::theme_color(cx.app(), "background")).into_element();
        },
        {520, 640}};
    gui::Entity<Editor> editor = new_editor(h.app, h.window_id, {{}, {}, services(), nullptr});

    static std::shared_ptr<EditorServices> services() {
        auto s = recording_services(std::make_shared<ServiceLog>());
        s->open_sheet_dialog = &sheets::open_sheet_dialog;
        sheets::fill_text_sheets(*s);
        return s;
    }
    ~TextSheetWindow() override { texts::set_ui_language(texts::Language::English); }

    template <typename F>
    decltype(auto) run(F&& f) {
        return editor.update(h.app, [&](Editor& e, EditorContext& cx) { return f(e, h.window(), cx); });
    }
    template <typename A, typename H>
    void act(H handler) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { handler(e, A{}, w, cx); });
        settle();
    }
    DocumentTab& tab() {
        return editor.update(h.app, [](Editor& e, EditorContext&) -> DocumentTab& { return *e.current(); });
    }
    // Story 40 with the blocks; the caret (anchor to head) when given.
    void open_story(layout::model::BlockList blocks,
                    std::optional<std::pair<layout::model::TextPos, layout::model::TextPos>> caret) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, story_state(std::move(blocks)), std::nullopt, no_sample, w, cx);
        });
        if (caret) tab().caret = TextCaret{std::nullopt, kStory, caret->first, caret->second};
    }
    void settle() {
        h.window().refresh();
        h.app.run_until_idle();
    }
    void click(std::string_view id) {
        ASSERT_TRUE(h.input().click(id)) << id << "\n" << gui::headless::dump_tree(h.window());
        settle();
    }
    // Types into a kit text input, replacing its text.
    void type_text(std::string_view input, const char* text) {
        ASSERT_TRUE(h.input().click(input)) << input;
        h.input().press("a", gui::Modifiers{.control = true});
        h.window().dispatch_text_input({text}, h.app);
        settle();
    }
    void type_into(std::string_view field, const char* text) {
        ASSERT_TRUE(h.input().click(std::string(field) + "-field")) << field;
        h.input().press("a", gui::Modifiers{.control = true});
        h.window().dispatch_text_input({text}, h.app);
        // Leaving the field commits it; Enter would also press the sheet's default button.
        h.window().blur();
        settle();
        settle();
    }
    bool shows(std::string_view text) {
        return gui::headless::dump_tree(h.window()).find(text) != std::string::npos;
    }
    const gui::FrameNode* node(std::string_view id) { return h.window().frame_record().find(id); }
    // The window in the light and the dark theme against "<stem>_light.png" and "<stem>_dark.png".
    void expect_references(std::string_view folder, std::string_view stem) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(dark);
            ui::apply_theme_mode(dark, h.app);
            settle();
            ui::testing::expect_matches_reference(h.window(), folder,
                                                  std::string(stem) + (dark ? "_dark" : "_light") + ".png");
        }
    }
    std::size_t dialogs() { return gui_kit::open_dialog_count(h.app, h.window_id); }
    std::string toast() {
        if (!h.app.has_global<ui::ToastState>()) return {};
        const auto& current = h.app.global<ui::ToastState>().current;
        return current ? current->message : std::string();
    }
    const layout::model::Story& story() {
        return *layout::model::find_story(tab().history().current_state().layout, kStory);
    }
    const layout::model::Para& para(std::size_t i) {
        return std::get<layout::model::Para>(story().blocks[i]);
    }
    std::size_t steps() { return tab().history().steps.size(); }
    std::string last_label() { return std::string(tab().history().steps.back().label.text()); }
};

}  // namespace quirel_app::editor::testing
