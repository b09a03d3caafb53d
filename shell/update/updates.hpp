#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "gui/app.hpp"
#include "gui/task.hpp"
#include "manifest_client/update_error.hpp"
#include "manifest_client/update_offer.hpp"
#include "shell/shell_actions.hpp"
#include "shell/update/update_config.hpp"

namespace shell::update {

struct Idle {};
struct Checking {};
struct Available {
    manifest_client::UpdateOffer offer;
};
using UpdateState = std::variant<Idle, Checking, Available>;

// An offer, none (no newer version for this computer), or why the check failed.
using CheckResult = std::expected<std::optional<manifest_client::UpdateOffer>, manifest_client::UpdateError>;

// The signed fetch with the update check's own client; blocks, so it runs on the background executor.
CheckResult run_update_exchange(const UpdateConfig& config);
// Whole seconds since 1970, 0 for a clock set before it.
std::uint64_t wall_clock_seconds();
// Automatic checks follow the `check_updates` setting of the installed store (on before one is
// installed).
bool automatic_checks_on(gui::App& app);

// What checks and the schedule need of the world; tests hand in fakes.
struct UpdateServices {
    std::function<CheckResult(const UpdateConfig&)> check = &run_update_exchange;
    std::function<std::uint64_t()> wall_seconds = &wall_clock_seconds;
    std::function<bool(gui::App&)> automatic_checks = &automatic_checks_on;
};

// The one update-check entity of the application, on the main thread.
struct Updates {
    UpdateState state = Idle{};
    gui::Task<void> running_check;  // dropping it cancels the check; its result is never applied
    gui::Task<void> schedule;       // only with an update configuration at launch
    UpdateServices services;
};

// Set once at launch; the settings window and the manual request reach the entity through it.
struct UpdatesGlobal {
    gui::Entity<Updates> entity;
};

// Starts a check with a fresh configuration, replacing (and so cancelling) a running one; does
// nothing without a configuration.
void start_update_check(Updates& updates, gui::Context<Updates>& cx, bool manual);

// Waits for the check's result on the main thread and applies it: the stamp, the state, and for a
// check the user asked for, the prompt.
gui::Task<void> finish_update_check(gui::App& app, gui::Task<CheckResult> check, bool manual,
                                    gui::WeakEntity<Updates> updates,
                                    std::function<std::uint64_t()> wall_seconds);

// The check the user asked for, answered in the main window.
void check_for_updates_now(gui::App& app);

// An informational prompt with one "OK" button; its answer is not waited for by anyone.
void show_update_prompt(gui::App& app, gui::WindowId window, std::string message,
                        std::optional<std::string> detail);

}  // namespace shell::update
