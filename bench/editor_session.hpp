#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"

namespace bench {

struct EmptyView {
    gui::AnyElement render(gui::Window&, gui::Context<EmptyView>&) { return gui::div().into_element(); }
};

// An editor in a window of its own, its services empty.
struct EditorSession {
    gui::App app;
    gui::Entity<EmptyView> view =
        app.new_entity<EmptyView>([](gui::Context<EmptyView>&) { return EmptyView{}; });
    gui::WindowId window =
        app.open_window({}, [this](gui::Window&, gui::App&) { return gui::AnyView(view); });
    gui::Entity<quirel_app::editor::Editor> editor = quirel_app::editor::new_editor(
        app, window, {{}, {}, std::make_shared<quirel_app::editor::EditorServices>(), nullptr});

    template <typename F>
    decltype(auto) run(F&& f) {
        return editor.update(app, [&](quirel_app::editor::Editor& e, quirel_app::editor::EditorContext& cx) {
            return f(e, *app.window(window), cx);
        });
    }
    // The current tab's layout, composed when the step changed.
    void read_layout() {
        run([](quirel_app::editor::Editor& e, gui::Window&, quirel_app::editor::EditorContext&) {
            benchmark::DoNotOptimize(&quirel_app::editor::current_layout(*e.current()));
        });
    }
};

}  // namespace bench
