#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "ai_bridge/assistant_settings.hpp"
#include "ai_bridge/bridge_server.hpp"
#include "gui/app.hpp"
#include "gui/clock.hpp"
#include "gui/entity.hpp"
#include "gui/subscription.hpp"
#include "shell/ai/ai_host.hpp"
#include "shell/ai/approval.hpp"
#include "shell/ai/queued_call.hpp"
#include "shell/ai/refusal_log.hpp"
#include "shell/shared_text.hpp"

namespace shell::ai {

struct ConnectedAssistant {
    std::uint64_t connection = 0;
    SharedText assistant;
};

// The statuses the settings page read last, and when.
struct SetupStatusCache {
    std::vector<ai_bridge::AssistantStatus> statuses;
    gui::Instant read_at;
};

// The application's side of AI Connect: one entity for the whole run, on the main thread.
struct Session {
    std::vector<ConnectedAssistant> connected;  // in admission order; one entry per connection
    std::deque<QueuedCall> queue;
    std::optional<gui::Subscription> pump;  // the bridge's events; dropping it stops them
    std::optional<SharedText> activity;     // the title of the tool being served
    std::shared_ptr<AiHost> host;
    std::shared_ptr<ai_bridge::BridgeServer> server;  // set exactly while AI Connect is on
    std::optional<approval::PendingApproval> approval;
    // The change being served (connection, call number), whether its assistant gave up on it
    // before it was asked for, and the one whose approval the dialog asks for.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> serving;
    bool serving_withdrawn = false;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> asking;
    // "Allow for This Session" was chosen: one-undo-step changes of every assistant run unasked.
    bool allow_for_session = false;
    bool call_running = false;      // a change is being served; changes run one at a time
    std::size_t reads_running = 0;  // reads run at once, beside a change that waits
    bool start_failed = false;
    RefusalLog refusals;
    // The settings page's own two fields.
    std::optional<SetupStatusCache> setup_status_cache;
    std::optional<SharedText> page_message;

    explicit Session(std::shared_ptr<AiHost> host_) : host(std::move(host_)) {}
    Session(Session&&) = default;
    Session& operator=(Session&&) = default;
    // Stops and releases a server still held.
    ~Session();
};

// The global through which the session is found.
struct SessionGlobal {
    gui::WeakEntity<Session> session;
};

// What start-up keeps: the session entity and the quit hook that turns AI Connect off.
struct InstalledSession {
    gui::Entity<Session> session;
    gui::Subscription quit_hook;
};

// Stops the AI Connect server when the session exists; what the quit hook runs.
void quit_turn_off_ai_connect(gui::App& app);

// Creates the session with the application's host, installs its global and the quit hook.
InstalledSession install_ai_session(gui::App& app, std::shared_ptr<AiHost> host);

// The session entity, when it exists.
std::optional<gui::Entity<Session>> find_session(gui::App& app);
bool ai_session_exists(gui::App& app);
// True while the session exists and its server runs.
bool ai_connect_is_on(gui::App& app);

// Turns AI Connect on or off; failures show in `start_failed` and the log.
void set_ai_connect(bool wanted, gui::App& app);
void switch_ai_connect(Session& session, bool wanted, gui::Context<Session>& cx);
void turn_off_ai_connect(Session& session, gui::Context<Session>& cx);

void handle_bridge_event(Session& session, ai_bridge::BridgeEvent event, gui::Context<Session>& cx);

}  // namespace shell::ai
