#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "gui/app.hpp"
#include "gui/scene.hpp"
#include "shell/app_content.hpp"
#include "shell/home/recent_status.hpp"

namespace shell::home::view {

// What the start screen asks of the machine: file work away from the UI thread, the file
// manager and the wall clock. Tests give fakes that finish when told.
struct HomeServices {
    using StatusDone = std::function<void(gui::App&, RecentFileStatus)>;
    using PictureDone = std::function<void(gui::App&, std::shared_ptr<const gui::Image>)>;
    // Finds the status on the background executor; `done` runs on the UI thread.
    std::function<void(std::filesystem::path, StatusDone, gui::App&)> check_status;
    // Reads and decodes the thumbnail on the background executor; `done` runs on the UI thread.
    std::function<void(std::filesystem::path, ThumbnailReader, PictureDone, gui::App&)> load_thumbnail;
    std::function<void(const std::filesystem::path&, gui::App&)> reveal;
    std::function<FileTime()> wall_clock;
};

// The real ones: the framework's background executor, the desktop's file manager, the system clock.
HomeServices background_services();

// The current wall-clock time.
FileTime system_wall_clock();

}  // namespace shell::home::view
