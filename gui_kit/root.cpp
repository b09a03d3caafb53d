#include "gui_kit/root.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "gui/div.hpp"
#include "gui_kit/actions.hpp"
#include "gui_kit/key_bindings.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/theme.hpp"

namespace gui_kit {

namespace {

struct KitState {
    std::map<gui::WindowId, gui::WeakEntity<Root>> roots;
};

}  // namespace

void init(gui::App& app) {
    if (app.has_global<KitState>()) return;
    app.set_global(KitState{});
    (void)theme_registry(app);
    (void)theme(app);
    bind_kit_keys(app);
    app.on_window_closed([](gui::App& app, gui::WindowId id) {
           if (app.has_global<KitState>()) app.global<KitState>().roots.erase(id);
       })
        .detach();
}

bool is_initialised(gui::App& app) {
    return app.has_global<KitState>();
}

namespace {

// The build step that puts a kit Root around the content.
std::function<gui::AnyView(gui::Window&, gui::App&)> rooted(
    gui::App& app, std::function<gui::AnyView(gui::Window&, gui::App&)> build) {
    if (!is_initialised(app)) base::fatal("the component kit is initialised before a window opens");
    return [build = std::move(build)](gui::Window& window, gui::App& app) {
        gui::AnyView content = build(window, app);
        auto root = app.new_entity<Root>([&](gui::Context<Root>&) { return Root(std::move(content)); });
        app.global<KitState>().roots[window.id()] = root.downgrade();
        return gui::AnyView(root);
    };
}

}  // namespace

gui::WindowId open_window(gui::App& app, gui::WindowOptions options,
                          std::function<gui::AnyView(gui::Window&, gui::App&)> build) {
    return app.open_window(std::move(options), rooted(app, std::move(build)));
}

std::optional<gui::WindowId> open_platform_window(
    gui::App& app, gui::WindowOptions options, std::function<gui::AnyView(gui::Window&, gui::App&)> build) {
    return app.open_platform_window(std::move(options), rooted(app, std::move(build)));
}

std::optional<gui::Entity<Root>> root_of(gui::App& app, gui::WindowId window) {
    if (!app.has_global<KitState>()) return std::nullopt;
    auto& roots = app.global<KitState>().roots;
    auto it = roots.find(window);
    if (it == roots.end()) return std::nullopt;
    auto strong = it->second.upgrade();
    if (!strong) return std::nullopt;
    return *strong;
}

namespace {
gui::Entity<Root> required_root(gui::Window& window, gui::App& app) {
    auto root = root_of(app, window.id());
    if (!root) base::fatal("a dialog opens only in a window whose kit root was set up");
    return *root;
}

bool is_open(gui::App& app, gui::WindowId window, DialogId id) {
    const auto root = root_of(app, window);
    if (!root) return false;
    const auto& dialogs = root->read(app).dialogs();
    return std::any_of(dialogs.begin(), dialogs.end(),
                       [id](const Root::OpenDialog& d) { return d.id == id; });
}
}  // namespace

DialogId Root::push_dialog(gui::Window& window, gui::App& app, DialogOptions options) {
    OpenDialog dialog{++next_id_, std::move(options), app.new_focus_handle(), window.focused()};
    window.focus(dialog.focus);
    dialogs_.push_back(std::move(dialog));
    window.refresh();
    return dialogs_.back().id;
}

std::function<void(gui::App&)> Root::remove_dialog(gui::Window& window, DialogId id) {
    auto it = std::find_if(dialogs_.begin(), dialogs_.end(), [&](const OpenDialog& d) { return d.id == id; });
    if (it == dialogs_.end()) return {};
    const bool was_top = std::next(it) == dialogs_.end();
    const auto focus_before = it->focus_before;
    auto on_close = std::move(it->options.on_close);
    // A dialog opened above this one now gives focus back to where this one took it from.
    if (!was_top) std::next(it)->focus_before = focus_before;
    dialogs_.erase(it);
    if (was_top) {
        if (focus_before) {
            window.focus(gui::FocusHandle(*focus_before));
        } else {
            window.blur();
        }
    }
    window.refresh();
    return on_close;
}

DialogId open_dialog(gui::Window& window, gui::App& app, DialogOptions options) {
    auto root = required_root(window, app);
    return root.update(app, [&](Root& r, gui::Context<Root>& cx) {
        cx.notify();
        return r.push_dialog(window, app, std::move(options));
    });
}

void close_dialog(gui::Window& window, gui::App& app, DialogId id) {
    auto root = required_root(window, app);
    auto on_close = root.update(app, [&](Root& r, gui::Context<Root>& cx) {
        cx.notify();
        return r.remove_dialog(window, id);
    });
    if (on_close) on_close(app);
}

bool close_top_dialog(gui::Window& window, gui::App& app) {
    auto root = required_root(window, app);
    const auto& dialogs = root.read(app).dialogs();
    if (dialogs.empty()) return false;
    close_dialog(window, app, dialogs.back().id);
    return true;
}

std::size_t open_dialog_count(gui::App& app, gui::WindowId window) {
    auto root = root_of(app, window);
    return root ? root->read(app).dialogs().size() : 0;
}

void set_toast_layer(gui::App& app, ToastLayer layer) {
    app.set_global(std::move(layer));
    app.refresh_windows();
}

gui::AnyElement Root::render_dialog(const OpenDialog& dialog, gui::Window& window, gui::App& app) {
    const auto& options = dialog.options;
    const float top = options.top_offset.value_or(window.viewport_size().height / 6);
    const DialogId id = dialog.id;
    const gui::WindowId window_id = window.id();
    auto box = gui::div()
                   .id(gui::ElementId("dialog-" + std::to_string(id)))
                   .role(gui::Role::Dialog)
                   .track_focus(dialog.focus)
                   .keep_tab_inside()
                   .key_context(std::string(dialog_context))
                   .w(gui::px(options.width))
                   .max_w(gui::percent(100))
                   .max_h(gui::px(std::max(0.0f, window.viewport_size().height - top - 16)))
                   .flex_col()
                   .bg(theme_color(app, "popover.background"))
                   .text_color(theme_color(app, "popover.foreground"))
                   .border(1)
                   .border_color(theme_color(app, "border"))
                   .rounded(12)
                   .shadow(popover_shadows(app))
                   .occlude();
    if (options.close_on_escape) {
        std::move(box).on_action<Cancel>([id, window_id](const Cancel&, gui::Window& w, gui::App& app) {
            if (w.id() == window_id) close_dialog(w, app, id);
        });
    }
    // Enter that nothing inside the dialog took presses its default button.
    std::move(box).on_key_down([](const gui::KeyDownEvent& event, gui::Window& w, gui::App& app) {
        if (event.key != "enter" || event.modifiers.any()) return;
        if (w.dispatch_action(PressDefault{}, app)) w.stop_propagation();
    });
    // A press handled against the last frame, which still shows a dialog closed since (the third of a
    // quick triple click that closed it), ends here: a control of the dialog gone would take the focus,
    // and the keys after it would reach nothing.
    std::move(box).on_mouse_down(
        gui::MouseButton::Left,
        [id, window_id](const gui::MouseDownEvent&, gui::Window& w, gui::App& app) {
            if (!is_open(app, window_id, id)) w.stop_propagation();
        },
        gui::DispatchPhase::Capture);
    if (options.content) std::move(box).child(options.content(window, app));
    auto layer = gui::div()
                     .absolute()
                     .inset(gui::px(0))
                     .flex_col()
                     .items(gui::Align::Center)
                     .padding({gui::px(top), gui::px(16), gui::px(0), gui::px(16)})
                     .occlude();
    if (options.overlay) std::move(layer).bg(theme_color(app, "overlay"));
    return std::move(layer).child(std::move(box)).into_element();
}

gui::AnyElement Root::render(gui::Window& window, gui::Context<Root>& cx) {
    gui::App& app = cx.app();
    auto root = gui::div()
                    .id("kit-root")
                    .size_full()
                    .relative()
                    .bg(theme_color(app, "background"))
                    .text_color(theme_color(app, "foreground"))
                    .text_size(gui::px(13))
                    .child(gui::div().size_full().child(content_.into_element()));
    for (const auto& dialog : dialogs_) std::move(root).child(render_dialog(dialog, window, app));
    if (app.has_global<ToastLayer>()) {
        const auto& layer = app.global<ToastLayer>();
        if (layer.build) {
            if (auto toast = layer.build(window, app)) std::move(root).child(std::move(*toast));
        }
    }
    return std::move(root).into_element();
}

}  // namespace gui_kit
