#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "gui/app.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"
#include "shell/home/home_services.hpp"

namespace quirel_app::startup {

// What the editor window's constructor takes besides its window; tests give fakes.
struct EditorWindowOptions {
    std::vector<std::filesystem::path> recent_files;
    std::shared_ptr<const editor::EditorServices> services;
    shell::home::view::HomeServices home_services = shell::home::view::background_services();
    std::function<bool()> desktop_reduces_motion;  // empty: the portal's answer
    canvas::pool::TilePool* pool = canvas::pool::render_pool();
};

// The editor of an editor window with everything it owns and hears: its canvas, start screen, tour
// and learn panel; the menus and canvas following the settings, the window's appearance and the AI
// session; the window's close check and the tick. The keyboard focus goes to the start screen.
gui::Entity<editor::Editor> new_editor(gui::Window& window, gui::App& app, EditorWindowOptions options);

// The application's editor services: every slot whose operation is built.
std::shared_ptr<const editor::EditorServices> app_editor_services();

}  // namespace quirel_app::startup
