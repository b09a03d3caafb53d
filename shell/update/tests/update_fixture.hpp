#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/base64.hpp"
#include "base/log.hpp"
#include "gui/div.hpp"
#include "gui/tests/settle_until.hpp"
#include "gui_kit/panels.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "manifest_client/tests/signing_tool.hpp"
#include "platform/tests/environment_guard.hpp"
#include "shell/app_info.hpp"
#include "shell/main_window.hpp"
#include "shell/tests/temp_folder.hpp"
#include "shell/update/install_updates.hpp"
#include "shell/update/update_stamp.hpp"
#include "texts/language.hpp"

namespace shell::update::testing {

// What the test descriptor's accessors give; the descriptor is installed once per process.
inline std::optional<std::string> test_server;
inline std::optional<std::string> test_keys;

inline const AppInfo& test_app_info() {
    static const AppInfo info{
        .short_name = "quirel",
        .display_name = "Folvane",
        .bundle_id = "org.folvane.Folvane",
        .website = "",
        .product_tag = "Tavril-quirel",
        .product_tag_2 = "Tavril-quirel",
        .logo_svg = "",
        .update_keys = [] { return test_keys; },
        .update_server = [] { return test_server; },
    };
    return info;
}

inline std::string key_line(std::string_view id, const manifest_client::PublicKey& key) {
    return std::string(id) + ":" +
           base::base64::encode(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
}

// A check that blocks its background thread until the test answers it; calls are answered by
// their order of arrival.
class FakeCheck {
  public:
    CheckResult run() {
        std::unique_lock lock(mutex_);
        const std::size_t n = calls_++;
        running_.insert(n);
        changed_.notify_all();
        changed_.wait(lock, [&] { return released_ || answered(n); });
        running_.erase(n);
        ++finished_;
        changed_.notify_all();
        if (n < answers_.size() && answers_[n]) return *answers_[n];
        return CheckResult(std::nullopt);
    }
    void answer(std::size_t n, CheckResult result) {
        std::lock_guard lock(mutex_);
        if (answers_.size() <= n) answers_.resize(n + 1);
        answers_[n] = std::move(result);
        changed_.notify_all();
    }
    bool wait_finished(std::size_t n) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return finished_ >= n; });
    }
    std::size_t calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // Calls that began and have no answer yet.
    std::size_t waiting() {
        std::lock_guard lock(mutex_);
        if (released_) return 0;
        return static_cast<std::size_t>(
            std::count_if(running_.begin(), running_.end(), [&](std::size_t n) { return !answered(n); }));
    }
    void release_all() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

  private:
    bool answered(std::size_t n) const { return n < answers_.size() && answers_[n]; }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::optional<CheckResult>> answers_;
    std::size_t calls_ = 0;
    std::size_t finished_ = 0;
    std::set<std::size_t> running_;
    bool released_ = false;
};

inline manifest_client::UpdateOffer test_offer() {
    return {{1, 2, 2}, "https://example.test/f", std::string(64, 'a'), 10, std::nullopt};
}

inline CheckResult failure() {
    return std::unexpected(manifest_client::UpdateError(manifest_client::UpdateError::Network{"refused"}));
}

// A headless App on a fake clock with a main window, scripted prompts, a data folder of its own, a
// wall clock that follows the fake clock, and a test key list.
struct UpdateFixture {
    shell::testing::TempFolder home;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", (home / "data").string()};
    std::shared_ptr<FakeCheck> fake = std::make_shared<FakeCheck>();
    std::uint64_t wall_start = 1'800'000'000;
    bool automatic = true;
    std::vector<std::string> warnings;
    gui_kit::testing::KitHarness kit{[](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        return gui::div().size_full().into_element();
    }};
    std::shared_ptr<gui_kit::ScriptedPanels> panels = std::make_shared<gui_kit::ScriptedPanels>();
    gui::App& app = kit.app;

    UpdateFixture() {
        set_app(test_app_info());
        test_server = "https://updates.example.test/update.json";
        test_keys =
            "# test keys\n" + key_line("test-1", manifest_client::testing::SigningKey().public_key) + "\n";
        set_panel_backend(app, panels);
        app.set_global(MainWindow{kit.window_id});
        base::set_log_sink([this](base::LogLevel level, std::string_view target, std::string_view message) {
            if (level == base::LogLevel::Warn && target == "shell::update") warnings.emplace_back(message);
        });
    }
    ~UpdateFixture() {
        fake->release_all();
        base::set_log_sink({});
        texts::set_ui_language(texts::Language::English);
    }

    // One copy of the check is held by each background job that runs it, until the job has posted
    // its result; the others are the services' own.
    std::shared_ptr<int> check_copies = std::make_shared<int>(0);
    long services_copies = 0;

    UpdateServices services() {
        UpdateServices s;
        s.check = [fake = fake, copies = check_copies](const UpdateConfig&) { return fake->run(); };
        s.wall_seconds = [this] { return wall_now(); };
        s.automatic_checks = [this](gui::App&) { return automatic; };
        return s;
    }
    std::uint64_t wall_now() {
        const auto since = app.now().time_since_epoch() - std::chrono::seconds(1);
        return wall_start +
               static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
    }
    void install() {
        install_updates(app, services());
        app.run_until_idle();
        services_copies = check_copies.use_count();
    }

    const Updates& updates() { return app.global<UpdatesGlobal>().entity.read(app); }
    template <typename S>
    bool is() {
        return std::holds_alternative<S>(updates().state);
    }
    // Runs the App until every background check has either posted its result, which was taken
    // in, or reached the fake and waits there for its answer.
    void settle() {
        EXPECT_TRUE(gui::testing::settle_until(app, [&] {
            return static_cast<std::size_t>(check_copies.use_count() - services_copies) == fake->waiting();
        })) << "checks that still run";
        app.run_until_idle();
    }
    // Runs the App until `n` checks have reached the background thread.
    bool wait_calls(std::size_t n) {
        return gui::testing::settle_until(app, [&] { return fake->calls() >= n; });
    }
    void advance(std::chrono::seconds by) {
        kit.clock->advance(by);
        app.run_until_idle();
    }
    void request_check() {
        const CheckForUpdates action;
        bool handled = false;
        app.dispatch_app_action(typeid(CheckForUpdates), &action, gui::DispatchPhase::Bubble, handled);
    }
    std::vector<gui_kit::PromptOptions> prompts() {
        std::vector<gui_kit::PromptOptions> out;
        for (const auto& request : panels->requests()) {
            if (auto* p = std::get_if<gui_kit::PromptOptions>(&request)) out.push_back(*p);
        }
        return out;
    }
    std::optional<std::uint64_t> stamp() { return read_update_stamp(); }
};

}  // namespace shell::update::testing
