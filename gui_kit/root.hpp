#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/view.hpp"
#include "gui/window.hpp"

namespace gui_kit {

// Sets the kit up for an App: the theme registry and theme, the kit's key bindings and the
// per-window roots. Runs once; later calls do nothing.
void init(gui::App& app);
bool is_initialised(gui::App& app);

using DialogId = std::uint64_t;

struct DialogOptions {
    float width = 480;
    // From the window's top; none: a sixth of the window's height.
    std::optional<float> top_offset;
    bool overlay = true;
    bool close_on_escape = true;
    std::function<gui::AnyElement(gui::Window&, gui::App&)> content;
    // Runs after the dialog left the stack and the focus went back.
    std::function<void(gui::App&)> on_close;
};

// The root of every window: the window's content, then its dialogs, then the toast layer.
class Root {
  public:
    explicit Root(gui::AnyView content) : content_(std::move(content)) {}
    gui::AnyElement render(gui::Window& window, gui::Context<Root>& cx);

    struct OpenDialog {
        DialogId id;
        DialogOptions options;
        gui::FocusHandle focus;
        std::optional<gui::FocusId> focus_before;
    };
    const std::vector<OpenDialog>& dialogs() const { return dialogs_; }
    DialogId push_dialog(gui::Window& window, gui::App& app, DialogOptions options);
    // The dialog's close callback, for the caller to run once the root is no longer being updated.
    std::function<void(gui::App&)> remove_dialog(gui::Window& window, DialogId id);

  private:
    gui::AnyElement render_dialog(const OpenDialog& dialog, gui::Window& window, gui::App& app);
    gui::AnyView content_;
    std::vector<OpenDialog> dialogs_;
    DialogId next_id_ = 0;
};

// Opens a window whose root view is a kit Root around the content that `build` makes. The kit
// must be initialised first.
gui::WindowId open_window(gui::App& app, gui::WindowOptions options,
                          std::function<gui::AnyView(gui::Window&, gui::App&)> build);
// The same through the App's platform: a real window when one is attached; none when the platform
// could not make it.
std::optional<gui::WindowId> open_platform_window(gui::App& app, gui::WindowOptions options,
                                                  std::function<gui::AnyView(gui::Window&, gui::App&)> build);
// The root of a window, when the window was opened with one.
std::optional<gui::Entity<Root>> root_of(gui::App& app, gui::WindowId window);

// Opening a dialog in a window without a kit root breaks a rule of the kit.
DialogId open_dialog(gui::Window& window, gui::App& app, DialogOptions options);
void close_dialog(gui::Window& window, gui::App& app, DialogId id);
// Closes the topmost dialog; false when none is open.
bool close_top_dialog(gui::Window& window, gui::App& app);
std::size_t open_dialog_count(gui::App& app, gui::WindowId window);

// What the root draws above the dialogs in every window (the application's toasts).
struct ToastLayer {
    std::function<std::optional<gui::AnyElement>(gui::Window&, gui::App&)> build;
};
void set_toast_layer(gui::App& app, ToastLayer layer);

}  // namespace gui_kit
