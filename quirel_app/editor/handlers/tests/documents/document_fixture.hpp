#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/tests/settle_until.hpp"
#include "gui_kit/panels.hpp"
#include "layout/model/default_document.hpp"
#include "quirel_app/editor/handlers/document_sheets.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "texts/language.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::testing {

// The editor with scripted panels; a sheet opened goes into `sheet`.
struct DocumentCommands : EditorFixture {
    std::optional<gui::AnyView> sheet;
    float width = 0;
    std::shared_ptr<gui_kit::ScriptedPanels> panels = std::make_shared<gui_kit::ScriptedPanels>();
    platform::testing::EnvironmentGuard home{"HOME", folder.path().string()};

    void SetUp() override {
        gui_kit::set_panel_backend(h.app, panels);
        with_services([&](EditorServices& s) {
            s.open_sheet_dialog = [this](gui::AnyView view, float w, gui::Window&, gui::App&) {
                sheet = std::move(view);
                width = w;
            };
        });
    }
    void with_services(const std::function<void(EditorServices&)>& change) {
        run([&](Editor& e, gui::Window&, EditorContext&) {
            auto services = std::make_shared<EditorServices>(*e.services);
            change(*services);
            e.services = services;
        });
    }
    template <typename A, typename H>
    void act(H handler) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { handler(e, A{}, w, cx); });
    }
    const layout::model::Document& doc() { return read().current()->history().current_state().layout; }
    std::size_t steps() { return read().current()->history().steps.size(); }
    std::string toast() {
        if (!h.app.has_global<ui::ToastState>()) return {};
        const auto& current = h.app.global<ui::ToastState>().current;
        return current ? current->message : std::string();
    }
    bool sticky_toast() {
        return h.app.has_global<ui::ToastState>() && h.app.global<ui::ToastState>().current &&
               h.app.global<ui::ToastState>().current->sticky;
    }
    // Hands the open sheet, as its record, to `look`.
    template <typename T>
    void with_sheet(const std::function<void(T&)>& look) {
        static std::function<void(T&)> seen;
        seen = look;
        bool drawn = false;
        static bool* drawn_flag = nullptr;
        drawn_flag = &drawn;
        // Records with a drawing hook of their own keep it there.
        auto& draw = [] -> auto& {
            if constexpr (requires { T::draw; })
                return T::draw;
            else
                return SheetDraw<T>::draw;
        }
        ();
        draw = [](T& s, gui::Window&, gui::Context<T>&) {
            *drawn_flag = true;
            seen(s);
            return gui::div().into_element();
        };
        ASSERT_TRUE(sheet.has_value());
        (void)sheet->render(h.window(), h.app);
        draw = nullptr;
        EXPECT_TRUE(drawn) << "the open sheet is of another kind";
    }
    // Runs the app until `done` holds, waiting on background work.
    bool settle(const std::function<bool()>& done) { return gui::testing::settle_until(h.app, done); }
};

// Ten pages; templates A (20) and B (21); pages 0-2 on A, page 3 on B, the rest on none.
inline doc_format::DocumentState ten_pages() {
    layout::model::Document d = layout::model::default_styles(layout::model::Setup{});
    d.masters.clear();
    for (auto [id, prefix] : {std::pair<Id, const char*>{20, "A"}, {21, "B"}}) {
        layout::model::Master master;
        master.id = id;
        master.prefix = prefix;
        master.name = std::string("Template ") + prefix;
        d.masters.push_back(master);
    }
    d.masters[0].right.items = layout::model::ItemList(std::vector{shape(40)});
    d.pages.resize(10);
    for (std::size_t i = 0; i < 3; ++i) d.pages.make_mut(i).master = 20;
    d.pages.make_mut(3).master = 21;
    d.next_id = 100;
    return doc_format::document_from_layout(std::move(d));
}

}  // namespace quirel_app::editor::testing
