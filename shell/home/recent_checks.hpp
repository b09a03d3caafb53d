#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "gui/app.hpp"
#include "shell/home/start_screen.hpp"

namespace shell::home::view {

// The status the render filters by; a path seen for the first time is tracked from now on as
// Unchecked and its first check starts.
RecentFileStatus recent_file_status(StartScreen& screen, const std::filesystem::path& path,
                                    gui::Context<StartScreen>& cx);

// Starts a check of a tracked path, or remembers once that another is wanted while one runs.
void check_recent_file(StartScreen& screen, std::filesystem::path path, gui::Context<StartScreen>& cx);

// A finished check: dropped for a pruned path; redraws only when the status changed.
void apply_recent_status(StartScreen& screen, const std::filesystem::path& path, RecentFileStatus status,
                         gui::Context<StartScreen>& cx);

// The render's bookkeeping: prunes both caches to `recent`, re-checks every tracked path at most
// every 2 seconds, and gives the list without the missing files.
std::vector<std::filesystem::path> shown_recent_documents(StartScreen& screen,
                                                          const std::vector<std::filesystem::path>& recent,
                                                          gui::Context<StartScreen>& cx);

// What a recent card shows in its thumbnail box.
struct CardThumbnail {
    enum class Kind : std::uint8_t { None, Cached, HostPicture, Locked };
    Kind kind = Kind::None;
    std::shared_ptr<const gui::Image> picture;
};

// The card's thumbnail for its status, starting a load when the file's time has no picture yet.
CardThumbnail card_thumbnail(StartScreen& screen, const std::filesystem::path& path,
                             const RecentFileStatus& status, ThumbnailReader reader,
                             gui::Context<StartScreen>& cx);

// A finished load: kept only while the entry still waits for this stamp.
void store_thumbnail(StartScreen& screen, const std::filesystem::path& path, std::optional<FileTime> stamp,
                     std::shared_ptr<const gui::Image> picture, gui::Context<StartScreen>& cx);

}  // namespace shell::home::view
