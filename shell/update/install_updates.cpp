#include "shell/update/install_updates.hpp"

#include "shell/update/stale_update_folders.hpp"
#include "shell/update/update_stamp.hpp"

namespace shell::update {
namespace {

bool check_is_due(gui::App& app, const UpdateServices& services) {
    if (!services.automatic_checks(app)) return false;
    const std::uint64_t last = read_update_stamp().value_or(0);
    const std::uint64_t now = services.wall_seconds();
    const std::uint64_t elapsed = last > now ? 0 : now - last;
    return elapsed >= update_check_age;
}

}  // namespace

gui::Task<void> update_schedule(gui::App& app, gui::WeakEntity<Updates> updates, UpdateServices services) {
    co_await app.timer(first_update_wait);
    while (!app.stopped()) {
        if (check_is_due(app, services)) {
            auto started = updates.update(
                app, [](Updates& u, gui::Context<Updates>& cx) { start_update_check(u, cx, false); });
            if (!started) co_return;
        }
        co_await app.timer(update_pass_interval);
    }
}

void install_updates(gui::App& app, UpdateServices services) {
    if (trusted_update_keys())
        app.spawn(app.background_spawn([] { remove_stale_update_folders(); })).detach();
    auto entity = app.new_entity<Updates>([&](gui::Context<Updates>&) {
        Updates updates;
        updates.services = services;
        return updates;
    });
    if (trusted_update_keys()) {
        auto schedule = app.spawn(update_schedule(app, entity.downgrade(), std::move(services)));
        entity.update(app, [&](Updates& u, gui::Context<Updates>&) { u.schedule = std::move(schedule); });
    }
    app.set_global(UpdatesGlobal{entity});
    app.on_action<CheckForUpdates>(gui::DispatchPhase::Bubble,
                                   [](const CheckForUpdates&, gui::App& app) {
                                       app.defer([](gui::App& app) { check_for_updates_now(app); });
                                   })
        .detach();
}

}  // namespace shell::update
