#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ai_bridge/bridge_client.hpp"
#include "ai_bridge/bridge_paths.hpp"
#include "ai_bridge/peer.hpp"
#include "ai_bridge/tests/bridge_fixture.hpp"
#include "ai_bridge/tool_catalogue.hpp"
#include "base/log.hpp"
#include "gui/div.hpp"
#include "gui/tests/settle_until.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "platform/tests/environment_guard.hpp"
#include "shell/ai/ai_host.hpp"
#include "shell/ai/session.hpp"
#include "shell/app_info.hpp"
#include "shell/main_window.hpp"

namespace shell::ai::testing {

using ShortTempFolder = ai_bridge::testing::TempFolder;  // short enough for a socket address
using ScopedEnv = platform::testing::EnvironmentGuard;

// The log records of the test, info level and up.
class LogRecorder {
  public:
    LogRecorder() : level_(base::max_log_level()) {
        base::set_max_log_level(base::LogLevel::Info);
        base::set_log_sink([this](base::LogLevel, std::string_view target, std::string_view message) {
            std::lock_guard lock(mutex_);
            lines_.push_back(std::string(target) + " " + std::string(message));
        });
    }
    ~LogRecorder() {
        base::set_log_sink({});
        base::set_max_log_level(level_);
    }
    std::size_t count(std::string_view line) const {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
    }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

  private:
    base::LogLevel level_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// The application's tools as a table: each tool name answers with what its behaviour builds.
class FakeHost final : public AiHost {
  public:
    using Behaviour = std::function<CallOutcome(FakeHost&)>;

    std::map<std::string, Behaviour, std::less<>> table;
    bool busy = false;
    std::vector<std::string> asked;    // the tools the host was called for
    std::vector<std::string> changed;  // the changes that ran
    std::vector<PendingCall> held;     // PendingCalls changes kept to answer later

    std::span<const ai_bridge::ToolSpec> tools() const override { return ai_bridge::tool_catalogue(); }
    bool window_busy(gui::App&) override { return busy; }
    gui::Task<CallOutcome> call(ToolRequest request, gui::App&) override {
        const std::string name(request.tool->name);
        asked.push_back(name);
        co_return table.at(name)(*this);
    }

    static Behaviour read(std::string text) {
        return [text](FakeHost&) {
            return CallOutcome{CallOutcome::Done{ai_bridge::ToolOutput{text, std::nullopt, std::nullopt}}};
        };
    }
    // A change that answers at once with its name.
    Change answering(std::string name) {
        return [this, name](PendingCall pending, gui::App&) {
            changed.push_back(name);
            answer_pending_call(pending, ai_bridge::ToolOutput{name + " done", std::nullopt, std::nullopt});
        };
    }
    static Behaviour apply(std::string name) {
        return [name](FakeHost& host) { return CallOutcome{CallOutcome::Apply{host.answering(name)}}; };
    }
    static Behaviour ask(std::string name) {
        return [name](FakeHost& host) {
            ApprovalRequest request;
            request.summary = name;
            request.undoable = true;
            return CallOutcome{CallOutcome::Ask{std::move(request), host.answering(name)}};
        };
    }
    // A change that keeps its PendingCall, to be answered by the test.
    static Behaviour holding(std::string name) {
        return [name](FakeHost& host) {
            return CallOutcome{CallOutcome::Apply{[&host, name](PendingCall pending, gui::App&) {
                host.changed.push_back(name);
                host.held.push_back(std::move(pending));
            }}};
        };
    }
    // A change that lets its PendingCall go unanswered.
    static Behaviour dropping(std::string name) {
        return [name](FakeHost& host) {
            return CallOutcome{
                CallOutcome::Apply{[&host, name](PendingCall, gui::App&) { host.changed.push_back(name); }}};
        };
    }
};

inline gui::AnyElement empty_page(gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
    return gui::div().size_full().into_element();
}

using CallAnswer = std::expected<ai_bridge::ToolResult, ai_bridge::ClientError>;

// The session with the real bridge in a private data folder, a fake clock and a main window.
// Clients and their calls outlive the App, so a test that stops early never waits on them.
class SessionHarness {
  public:
    SessionHarness() {
        shell::set_app(shell::folvane_app_info());
        h.app.set_global(MainWindow{h.window_id});
        host->table = {
            {"list_pages", FakeHost::read("pages")},
            {"list_styles", FakeHost::read("styles")},
            {"place_text", FakeHost::ask("place_text")},
            {"apply_template", FakeHost::ask("apply_template")},
            {"export_pdf", FakeHost::ask("export_pdf")},
            {"insert_pages", FakeHost::holding("insert_pages")},
            {"delete_pages", FakeHost::dropping("delete_pages")},
            {"replace_text", FakeHost::apply("replace_text")},
        };
        installed.emplace(install_ai_session(h.app, host));
        paths = *ai_bridge::bridge_paths(shell::app().bundle_id);
        peer = *ai_bridge::expected_peer(std::nullopt);
    }

    gui::App& app() { return h.app; }
    const Session& session() { return installed->session.read(h.app); }
    gui::Entity<Session>& entity() { return installed->session; }
    std::size_t dialogs() { return gui_kit::open_dialog_count(h.app, h.window_id); }

    void switch_to(bool on) {
        set_ai_connect(on, h.app);
        h.app.run_until_idle();
    }

    // Lets the App work until `ready` holds.
    bool pump_until(const std::function<bool()>& ready) { return gui::testing::settle_until(h.app, ready); }

    ai_bridge::BridgeClient& connect(std::string_view name) {
        auto client = ai_bridge::BridgeClient::connect(paths, peer, name);
        if (!client) {
            ADD_FAILURE() << client.error().to_string();
            std::abort();
        }
        clients.push_back(std::move(*client));
        const std::size_t before = session().connected.size();
        EXPECT_TRUE(pump_until([&] { return session().connected.size() > before; }));
        return clients.back();
    }
    std::uint64_t connection_of(std::size_t index) { return session().connected.at(index).connection; }

    std::shared_future<CallAnswer> call(ai_bridge::BridgeClient& client, std::string tool) {
        auto future = std::async(std::launch::async, [&client, tool] {
                          return client.call(tool, base::json::Value::object());
                      }).share();
        calls.push_back(future);
        return future;
    }
    static bool answered(const std::shared_future<CallAnswer>& call) {
        return call.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // The call's result once it came back.
    ai_bridge::ToolResult result(const std::shared_future<CallAnswer>& call) {
        EXPECT_TRUE(pump_until([&] { return answered(call); }));
        if (!answered(call)) std::abort();
        const CallAnswer& answer = call.get();
        if (!answer) {
            ADD_FAILURE() << answer.error().to_string();
            return std::unexpected(ai_bridge::ToolError{ai_bridge::ToolErrorCode::failed, "lost"});
        }
        return *answer;
    }
    static std::optional<ai_bridge::ToolErrorCode> code(const ai_bridge::ToolResult& result) {
        if (result) return std::nullopt;
        return result.error().code;
    }
    bool dialog_opens() {
        return pump_until([&] { return dialogs() > 0 && session().approval.has_value(); });
    }

    ShortTempFolder data;
    ScopedEnv data_home{"XDG_DATA_HOME", data.path().string()};
    std::deque<ai_bridge::BridgeClient> clients;
    std::vector<std::shared_future<CallAnswer>> calls;
    gui_kit::testing::KitHarness h{empty_page, {640, 620}};
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    std::optional<InstalledSession> installed;
    ai_bridge::BridgePaths paths;
    ai_bridge::ExpectedPeer peer;
};

}  // namespace shell::ai::testing
