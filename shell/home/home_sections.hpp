#pragma once

#include <filesystem>
#include <vector>

#include "gui/color.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"
#include "shell/app_content.hpp"
#include "shell/home/start_screen.hpp"
#include "ui/palette.hpp"

namespace shell::home::view {

// What every part of one render reads.
struct HomeFrame {
    StartScreen& screen;
    gui::Window& window;
    gui::Context<StartScreen>& cx;
    const AppContent& content;
    const ui::UiPalette& palette;
    float content_width = 0;
    gui::Rgba accent;
    bool search_active = false;
};

// The host's lists, read once a render.
struct HomeLists {
    std::vector<StartCard> tasks;
    std::vector<StartCard> presets;
    std::vector<StartCard> templates;
    std::vector<SampleEntry> samples;
    std::vector<Article> articles;
    std::vector<std::filesystem::path> shown_recent;
};

gui::AnyElement navigation_column(const HomeFrame& frame, const HomeLists& lists);
gui::AnyElement nav_item(StartPage index, std::string_view icon, std::string label,
                         std::optional<std::size_t> count, const HomeFrame& frame);

gui::AnyElement task_section(const HomeFrame& frame, const std::vector<StartCard>& tasks);
// None without presets and without a custom size.
std::optional<gui::AnyElement> new_section(const HomeFrame& frame, const std::vector<StartCard>& presets);
std::optional<gui::AnyElement> tool_section(const HomeFrame& frame);
gui::AnyElement recent_section(const HomeFrame& frame, const std::vector<std::filesystem::path>& shown);

gui::AnyElement templates_page(const HomeFrame& frame, const std::vector<StartCard>& templates);
gui::AnyElement samples_page(const HomeFrame& frame, const std::vector<SampleEntry>& samples);
gui::AnyElement search_results(const HomeFrame& frame, const HomeLists& lists);

}  // namespace shell::home::view
