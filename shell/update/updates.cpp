#include "shell/update/updates.hpp"

#include <fmt/format.h>

#include <chrono>

#include "base/log.hpp"
#include "gui_kit/panels.hpp"
#include "manifest_client/http_agent.hpp"
#include "platform/product_constants.hpp"
#include "shell/app_info.hpp"
#include "shell/main_window.hpp"
#include "shell/settings_store.hpp"
#include "shell/update/update_stamp.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/shell_catalogue.hpp"

namespace shell::update {
namespace {

constexpr std::string_view log_target = "shell::update";

enum class Outcome { Offer, Nothing, Failed };

gui::Task<void> await_prompt(gui::App& app, gui::WindowId window, gui_kit::PromptOptions options) {
    (void)co_await gui_kit::prompt(app, window, std::move(options));
}

// The second step of a manual check's result, in whatever window is the main one by then.
void answer_manual_check(gui::App& app, Outcome outcome) {
    if (outcome == Outcome::Offer) return;
    auto window = main_window(app);
    if (!window) return;
    (void)app.update_window(*window, [&](gui::Window&, gui::App& app) {
        const auto& texts = texts::current_texts<texts::ShellCatalogue>();
        if (outcome == Outcome::Nothing) {
            show_update_prompt(
                app, *window,
                texts::fill_placeholders(texts.update_up_to_date, {{"app", shell::app().display_name}}),
                texts::fill_placeholders(texts.update_newest_version, {{"version", app_version}}));
        } else {
            show_update_prompt(app, *window, std::string(texts.update_check_failed),
                               std::string(texts.update_check_failed_detail));
        }
    });
}

}  // namespace

CheckResult run_update_exchange(const UpdateConfig& config) {
    const AppInfo& info = shell::app();
    const auto version = manifest_client::parse_version(app_version);
    if (!version) base::fatal("the application's version follows the version rule");
    const auto agent = manifest_client::new_http_agent(
        fmt::format("{}/{} ({})", info.product_tag, app_version, platform::platform_name),
        config.allow_loopback);
    return manifest_client::fetch_update_offer(agent, config.server, config.keys,
                                               {info.product_tag, *version, platform::platform_name});
}

std::uint64_t wall_clock_seconds() {
    const auto since =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return since.count() < 0 ? 0 : static_cast<std::uint64_t>(since.count());
}

bool automatic_checks_on(gui::App& app) {
    return settings_or_fallback(app)->shell_settings().check_updates;
}

void start_update_check(Updates& updates, gui::Context<Updates>& cx, bool manual) {
    auto config = trusted_update_keys();
    if (!config) return;
    updates.state = Checking{};
    cx.notify();
    gui::App& app = cx.app();
    auto check = app.background_spawn(
        [check = updates.services.check, config = std::move(*config)] { return check(config); });
    // Replacing the running check drops its task, which cancels it.
    updates.running_check = app.spawn(
        finish_update_check(app, std::move(check), manual, cx.weak_entity(), updates.services.wall_seconds));
}

gui::Task<void> finish_update_check(gui::App& app, gui::Task<CheckResult> check, bool manual,
                                    gui::WeakEntity<Updates> updates,
                                    std::function<std::uint64_t()> wall_seconds) {
    CheckResult result = co_await check;
    if (result) {
        write_update_stamp(wall_seconds());
    } else {
        base::log(base::LogLevel::Warn, log_target,
                  fmt::format("update check failed: {}", result.error().to_string()));
    }
    const Outcome outcome =
        !result ? Outcome::Failed : (result->has_value() ? Outcome::Offer : Outcome::Nothing);
    auto applied = updates.update(app, [&](Updates& u, gui::Context<Updates>& cx) {
        if (outcome == Outcome::Offer) {
            u.state = Available{std::move(**result)};
        } else {
            u.state = Idle{};
        }
        cx.notify();
    });
    if (!applied || !manual) co_return;
    app.defer([outcome](gui::App& app) { answer_manual_check(app, outcome); });
}

void check_for_updates_now(gui::App& app) {
    auto window = main_window(app);
    if (!window) return;
    auto done = app.update_window(*window, [&](gui::Window&, gui::App& app) {
        if (!app.has_global<UpdatesGlobal>()) return;
        const auto entity = app.global<UpdatesGlobal>().entity;
        if (!entity || !app.is_alive<Updates>(entity.id())) return;
        if (!trusted_update_keys()) {
            show_update_prompt(app, *window,
                               std::string(texts::current_texts<texts::ShellCatalogue>().update_not_checked),
                               std::nullopt);
            return;
        }
        entity.update(app, [](Updates& u, gui::Context<Updates>& cx) {
            if (std::holds_alternative<Checking>(u.state)) {
                cx.notify();
            } else {
                start_update_check(u, cx, true);
            }
        });
    });
    if (!done) {
        base::log(base::LogLevel::Warn, log_target,
                  "checking for updates found no main window: window not found");
    }
}

void show_update_prompt(gui::App& app, gui::WindowId window, std::string message,
                        std::optional<std::string> detail) {
    const auto& common = texts::current_texts<texts::UiCommonCatalogue>();
    gui_kit::PromptOptions options(
        gui_kit::PromptLevel::Info, std::move(message), std::move(detail),
        {gui_kit::PromptButton(gui_kit::PromptButton::Kind::Ok, std::string(common.ok))});
    app.spawn(await_prompt(app, window, std::move(options))).detach();
}

}  // namespace shell::update
