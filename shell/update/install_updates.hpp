#pragma once

#include <chrono>

#include "gui/app.hpp"
#include "gui/task.hpp"
#include "shell/update/updates.hpp"

namespace shell::update {

inline constexpr std::chrono::seconds first_update_wait{8};
inline constexpr std::chrono::seconds update_pass_interval{3600};
inline constexpr std::uint64_t update_check_age = 86400;

// The launch setup, once on the main thread: the clean-up and the daily schedule (only with an
// update configuration), the entity and its global, and the listener of `shell::CheckForUpdates`.
void install_updates(gui::App& app, UpdateServices services = {});

// A pass 8 s after launch and then every hour; a pass starts an automatic check when a day has gone
// by since the stamp. Ends when the entity or the App is gone.
gui::Task<void> update_schedule(gui::App& app, gui::WeakEntity<Updates> updates, UpdateServices services);

}  // namespace shell::update
