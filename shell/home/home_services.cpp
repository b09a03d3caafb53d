#include "shell/home/home_services.hpp"

#include <chrono>

#include "platform/reveal.hpp"

namespace shell::home::view {
namespace {

gui::Task<void> finish_status_check(gui::App& app, gui::Task<RecentFileStatus> check,
                                    HomeServices::StatusDone done) {
    RecentFileStatus status = co_await check;
    done(app, status);
}

gui::Task<void> finish_thumbnail_load(gui::App& app, gui::Task<std::shared_ptr<const gui::Image>> load,
                                      HomeServices::PictureDone done) {
    std::shared_ptr<const gui::Image> picture = co_await load;
    done(app, std::move(picture));
}

}  // namespace

FileTime system_wall_clock() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    return {seconds.count(),
            static_cast<std::uint32_t>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count())};
}

HomeServices background_services() {
    HomeServices services;
    services.check_status = [](std::filesystem::path path, HomeServices::StatusDone done, gui::App& app) {
        auto check = app.background_spawn([path = std::move(path)] { return read_modified_time(path); });
        app.spawn(finish_status_check(app, std::move(check), std::move(done))).detach();
    };
    services.load_thumbnail = [](std::filesystem::path path, ThumbnailReader reader,
                                 HomeServices::PictureDone done, gui::App& app) {
        auto load =
            app.background_spawn([path = std::move(path), reader] { return load_thumbnail(path, reader); });
        app.spawn(finish_thumbnail_load(app, std::move(load), std::move(done))).detach();
    };
    services.reveal = [](const std::filesystem::path& path, gui::App& app) {
        // The file manager's bus call may take a while to answer.
        app.spawn(app.background_spawn([path] { platform::reveal_in_file_manager(path); })).detach();
    };
    services.wall_clock = &system_wall_clock;
    return services;
}

}  // namespace shell::home::view
