#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "gui/div.hpp"
#include "gui/tests/settle_until.hpp"
#include "gui_kit/panels.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/theme.hpp"
#include "layout/model/threading.hpp"
#include "pdf_engine/tests/tool_runner.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/sheet_draw.hpp"
#include "quirel_app/editor/sheets/frame/sheet_dialog.hpp"
#include "quirel_app/editor/sheets/views/sheet_views.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "shell/app_info.hpp"
#include "shell/tests/temp_folder.hpp"
#include "texts/tests/language_guard.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::testing {

// Pages that each read "Page " and their number.
inline layout::model::Document numbered_pages(std::size_t pages) {
    layout::model::Document document = layout::model::default_styles(layout::model::Setup{});
    document.pages.resize(pages);
    for (std::size_t page = 0; page < pages; ++page) {
        layout::model::Para number = layout::model::new_paragraph(std::string("body"), "Page ");
        layout::model::Run special;
        special.special = layout::model::RunSpecial(layout::model::PageNumber{});
        number.runs.push_back(std::move(special));
        EXPECT_TRUE(
            layout::model::add_page_text_frame(document, page, {40, 40, 400, 400}, {std::move(number)}));
    }
    return document;
}

// What `pdfinfo` counts; 0 when it cannot read the file.
inline int pdf_page_count(const std::filesystem::path& pdf) {
    const std::string info = pdf_engine::testing::run_tool("pdfinfo '" + pdf.string() + "'").output;
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

constexpr gui::Modifiers ctrl_key{true, false, false, false, false};

// The sheet last drawn of a kind, for the checks of values the sheet does not show.
template <typename T>
struct Drawn {
    static inline gui::WeakEntity<T> sheet;
    static gui::AnyElement draw(T& s, gui::Window& w, gui::Context<T>& cx) {
        sheet = cx.weak_entity();
        return render(s, w, cx);
    }
    static inline typename SheetDraw<T>::Render render = nullptr;
};

// An editor whose sheets open as the kit's dialogs in a headless window with scripted panels; the
// export, book and ink plates sheets draw with their views.
struct ExportSheets : texts::LanguageTest {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    platform::testing::EnvironmentGuard home{"HOME", folder.path().string()};
    std::shared_ptr<ServiceLog> log = std::make_shared<ServiceLog>();
    gui_kit::testing::KitHarness h{
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>& cx) {
            return gui::div().size_full().bg(gui_kit::theme_color(cx.app(), "background")).into_element();
        },
        {760, 960}};
    // After the App, so that a panel still unanswered at the end answers into a live one.
    std::shared_ptr<gui_kit::ScriptedPanels> panels = std::make_shared<gui_kit::ScriptedPanels>();
    gui::Entity<Editor> editor;

    ExportSheets() {
        shell::set_app(shell::folvane_app_info());
        gui_kit::set_panel_backend(h.app, panels);
        auto services = recording_services(log);
        services->open_sheet_dialog = sheets::open_sheet_dialog;
        sheets::fill_export_sheets(*services);
        editor = new_editor(h.app, h.window_id, {{}, {}, services, nullptr});
    }
    // The record behind the sheet, watched from its next drawing on.
    template <typename T>
    void watch() {
        if (SheetDraw<T>::draw == Drawn<T>::draw) return;
        Drawn<T>::render = SheetDraw<T>::draw;
        SheetDraw<T>::draw = Drawn<T>::draw;
    }
    template <typename T>
    const T& drawn() {
        auto live = Drawn<T>::sheet.upgrade();
        EXPECT_TRUE(live.has_value());
        return live->read(h.app);
    }
    void TearDown() override {
        texts::LanguageTest::TearDown();
        sheets::fill_export_sheets(*std::make_shared<EditorServices>());
    }

    template <typename F>
    decltype(auto) run(F&& f) {
        return editor.update(h.app, [&](Editor& e, EditorContext& cx) { return f(e, h.window(), cx); });
    }
    void open(doc_format::DocumentState state = sample_state(),
              std::optional<std::string> name = std::nullopt) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, std::move(state), std::move(name), no_sample, w, cx);
        });
    }
    template <typename A, typename H>
    void act(H handler) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { handler(e, A{}, w, cx); });
        h.redraw();
    }
    DocumentTab& tab() {
        return editor.update(h.app, [](Editor& e, EditorContext&) -> DocumentTab& { return *e.current(); });
    }

    std::size_t dialogs() { return gui_kit::open_dialog_count(h.app, h.window_id); }
    // The open dialog's width as drawn.
    float dialog_width() {
        for (const auto& n : h.window().frame_record().nodes)
            if (n.role == gui::Role::Dialog) return n.bounds.size.width;
        return 0;
    }
    const gui::FrameNode* node(std::string_view id) { return h.window().frame_record().find(id); }
    bool has(std::string_view id) { return node(id) != nullptr; }
    bool selected(std::string_view id) { return node(id) && node(id)->states.selected; }
    bool checked(std::string_view id) { return node(id) && node(id)->states.toggled; }
    bool disabled(std::string_view id) { return node(id) && node(id)->states.disabled; }
    std::string texts(std::string_view id) { return gui_kit::testing::texts_under(h.window(), id); }
    bool click(std::string_view id) {
        const bool clicked = h.input().click(id);
        h.redraw();
        return clicked;
    }
    // Types into a numeric field and commits it by leaving it (Enter would also press Export).
    void enter(std::string_view field, std::string_view typed) {
        auto in = h.input();
        ASSERT_TRUE(in.click(field)) << field;
        in.press("a", ctrl_key);
        h.window().dispatch_text_input({std::string(typed)}, h.app);
        // The field shows the stored number once it has lost the focus.
        h.window().blur();
        h.redraw();
        h.redraw();
    }
    std::string toast() {
        if (!h.app.has_global<ui::ToastState>()) return {};
        const auto& current = h.app.global<ui::ToastState>().current;
        return current ? current->message : std::string();
    }
    // Runs the app until `done` holds, waiting on background work.
    bool settle(const std::function<bool()>& done) { return gui::testing::settle_until(h.app, done); }
};

}  // namespace quirel_app::editor::testing
