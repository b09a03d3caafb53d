#include "shell/home/recent_checks.hpp"

#include <chrono>
#include <unordered_set>

#include "shell/view_operations.hpp"

namespace shell::home::view {
namespace {

using namespace std::chrono_literals;

// A changed variant, a time gained or lost, or another time.
bool status_changed(const RecentFileStatus& before, const RecentFileStatus& after) {
    return before != after;
}

}  // namespace

RecentFileStatus recent_file_status(StartScreen& screen, const std::filesystem::path& path,
                                    gui::Context<StartScreen>& cx) {
    const std::filesystem::path key = path_key(path);
    if (const auto it = screen.recent_statuses.find(key); it != screen.recent_statuses.end())
        return it->second.status;
    screen.recent_statuses.emplace(key, StatusEntry{});
    check_recent_file(screen, key, cx);
    return {};
}

void check_recent_file(StartScreen& screen, std::filesystem::path path, gui::Context<StartScreen>& cx) {
    path = path_key(path);
    const auto it = screen.recent_statuses.find(path);
    if (it == screen.recent_statuses.end()) return;
    if (it->second.loading) {
        it->second.again = true;
        return;
    }
    it->second.loading = true;
    screen.services.check_status(
        path,
        [weak = cx.weak_entity(), path](gui::App& app, RecentFileStatus status) {
            update_view(weak, app, [&](StartScreen& screen, gui::Context<StartScreen>& cx) {
                apply_recent_status(screen, path, status, cx);
            });
        },
        cx.app());
}

void apply_recent_status(StartScreen& screen, const std::filesystem::path& path, RecentFileStatus status,
                         gui::Context<StartScreen>& cx) {
    const auto it = screen.recent_statuses.find(path_key(path));
    if (it == screen.recent_statuses.end()) return;
    StatusEntry& entry = it->second;
    entry.loading = false;
    const bool changed = status_changed(entry.status, status);
    entry.status = status;
    if (entry.again) {
        entry.again = false;
        check_recent_file(screen, it->first, cx);
    }
    if (changed) cx.notify();
}

std::vector<std::filesystem::path> shown_recent_documents(StartScreen& screen,
                                                          const std::vector<std::filesystem::path>& recent,
                                                          gui::Context<StartScreen>& cx) {
    std::unordered_set<std::filesystem::path, PathKeyHash> listed;
    for (const auto& path : recent) listed.insert(path_key(path));
    std::erase_if(screen.thumbnails, [&](const auto& entry) { return !listed.contains(entry.first); });
    std::erase_if(screen.recent_statuses, [&](const auto& entry) { return !listed.contains(entry.first); });

    const gui::Instant now = cx.app().now();
    if (!screen.last_recheck || now - *screen.last_recheck >= 2s) {
        screen.last_recheck = now;
        std::vector<std::filesystem::path> tracked;
        tracked.reserve(screen.recent_statuses.size());
        for (const auto& entry : screen.recent_statuses) tracked.push_back(entry.first);
        for (auto& path : tracked) check_recent_file(screen, std::move(path), cx);
    }

    std::vector<std::filesystem::path> shown;
    shown.reserve(recent.size());
    for (const auto& path : recent) {
        if (recent_file_status(screen, path, cx).kind != RecentFileStatus::Kind::Missing)
            shown.push_back(path);
    }
    return shown;
}

CardThumbnail card_thumbnail(StartScreen& screen, const std::filesystem::path& path,
                             const RecentFileStatus& status, ThumbnailReader reader,
                             gui::Context<StartScreen>& cx) {
    const std::filesystem::path key = path_key(path);
    auto it = screen.thumbnails.find(key);
    if (status.kind != RecentFileStatus::Kind::Present) {
        if (it != screen.thumbnails.end() && it->second.state == ThumbnailEntry::State::Loaded)
            return {CardThumbnail::Kind::Cached, it->second.picture};
        return {};
    }
    const std::optional<FileTime> stamp = status.modified;
    if (it != screen.thumbnails.end() && it->second.stamp == stamp) {
        if (it->second.state == ThumbnailEntry::State::Loaded)
            return {CardThumbnail::Kind::Cached, it->second.picture};
        return {};
    }
    // A first load, or the file changed: this render still shows the old picture.
    std::shared_ptr<const gui::Image> old;
    if (it != screen.thumbnails.end() && it->second.state == ThumbnailEntry::State::Loaded)
        old = std::move(it->second.picture);
    screen.thumbnails.insert_or_assign(key, ThumbnailEntry{stamp, ThumbnailEntry::State::Pending, nullptr});
    screen.services.load_thumbnail(
        key, reader,
        [weak = cx.weak_entity(), key, stamp](gui::App& app, std::shared_ptr<const gui::Image> picture) {
            update_view(weak, app, [&](StartScreen& screen, gui::Context<StartScreen>& cx) {
                store_thumbnail(screen, key, stamp, std::move(picture), cx);
            });
        },
        cx.app());
    if (old) return {CardThumbnail::Kind::Cached, std::move(old)};
    return {};
}

void store_thumbnail(StartScreen& screen, const std::filesystem::path& path, std::optional<FileTime> stamp,
                     std::shared_ptr<const gui::Image> picture, gui::Context<StartScreen>& cx) {
    const auto it = screen.thumbnails.find(path_key(path));
    if (it == screen.thumbnails.end() || it->second.stamp != stamp) return;
    it->second.state = picture ? ThumbnailEntry::State::Loaded : ThumbnailEntry::State::Missing;
    it->second.picture = std::move(picture);
    cx.notify();
}

}  // namespace shell::home::view
