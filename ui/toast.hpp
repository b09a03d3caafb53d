#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"

namespace ui {

// A button inside a toast: pressing it closes the toast, then runs the callback.
struct ToastAction {
    std::string label;
    std::shared_ptr<const std::function<void(gui::App&)>> callback;
};

// A short message at the bottom of the editor windows, already localized by the caller. An
// ordinary toast goes by itself after 8 seconds; a sticky one is an alert that stays until closed.
struct Toast {
    std::string message;
    std::optional<ToastAction> action = std::nullopt;
    bool sticky = false;
};

// The application's one toast, an App global made by the first show_toast.
struct ToastState {
    std::uint64_t counter = 0;
    std::optional<Toast> current;
};

// Replaces the current toast at once; an ordinary toast's timer never cuts a later one short.
void show_toast(Toast toast, gui::App& app);
// Removes the current toast, if there is one.
void dismiss_toast(gui::App& app);
// Removes the current toast when it still says `message`: a hint whose task is done or given up.
void dismiss_toast_saying(std::string_view message, gui::App& app);

// The current toast for one window, or nothing; it never creates the state.
std::optional<gui::AnyElement> toast_overlay(gui::Window& window, gui::App& app);

// Makes every kit root draw the toast above its dialogs.
void install_toast_layer(gui::App& app);

}  // namespace ui
