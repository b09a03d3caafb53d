#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/events.hpp"
#include "gui/window.hpp"
#include "gui_kit/menu.hpp"
#include "shell/home/start_screen.hpp"
#include "shell/scroll_reset.hpp"
#include "ui/components/tooltip.hpp"

namespace shell::home::view {

// Empties the search field's text, as typing it away would.
void clear_search(StartScreen& screen, gui::App& app);

// Empties the search; a new page also scrolls back to the top.
void select_start_page(StartScreen& screen, StartPage page, gui::Context<StartScreen>& cx);

// Ctrl+F and Ctrl+K show Home with the search focused, Ctrl+O the open panel, Tab moves the focus,
// and Escape clears the search, else the pending guide, else passes on.
void start_screen_key_down(StartScreen& screen, const gui::KeyDownEvent& event, gui::Window& window,
                           gui::Context<StartScreen>& cx);

// The open panel for files, several at once; the chosen ones go to the content in their order.
void prompt_open_documents(gui::WindowId window, gui::App& app);

// Dropped files the application opens are opened; none of them: the toast says so.
void start_screen_drop(std::vector<std::filesystem::path> paths, gui::WindowId window, gui::App& app);

// A layer over the root that stores the root's width and redraws when it moved by more than 0.5.
gui::AnyElement record_width(std::shared_ptr<float> measured_width, gui::WeakEntity<StartScreen> screen);

using shell::scroll_reset;

void open_recent(const std::filesystem::path& path, gui::WindowId window, gui::App& app);
void forget_recent(const std::filesystem::path& path, gui::App& app);
void clear_recent_clicked(gui::App& app);

// "Open", "Show in Folder" and "Remove from list" for one recent file.
std::vector<gui_kit::MenuItem> recent_context_menu(const std::filesystem::path& path,
                                                   const HomeServices& services);

// The card's tooltip: the file name, and "Open (↩)" under it.
ui::components::tooltip::TipTexts recent_row_tooltip(std::string name);

}  // namespace shell::home::view
