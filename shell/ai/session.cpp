#include "shell/ai/session.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <variant>

#include "ai_bridge/bridge_paths.hpp"
#include "ai_bridge/peer.hpp"
#include "base/log.hpp"
#include "base/try.hpp"
#include "gui/task.hpp"
#include "shell/ai/tool_calls.hpp"
#include "shell/ai/tool_errors.hpp"
#include "shell/app_identity_record.hpp"
#include "shell/app_info.hpp"

namespace shell::ai {

namespace {

constexpr std::string_view log_target = "shell::ai";

std::expected<std::shared_ptr<ai_bridge::BridgeServer>, ai_bridge::BridgeError> start_server(
    const AiHost& host, base::mpsc::Sender<ai_bridge::BridgeEvent> events) {
    const AppInfo& info = app();
    auto paths = ai_bridge::bridge_paths(info.bundle_id);
    if (!paths) return std::unexpected(ai_bridge::BridgeError::no_data_folder());
    // No code signing here: the peer is this program's executable run by this user.
    BASE_TRY_INTO(expected, ai_bridge::expected_peer(std::nullopt));
    std::vector<std::string> names;
    for (const auto& tool : host.tools()) names.emplace_back(tool.name);
    return ai_bridge::start_bridge_server(*paths, app_identity_record(), std::move(*expected),
                                          std::move(names), std::move(events));
}

gui::Subscription pump_bridge_events(base::mpsc::Receiver<ai_bridge::BridgeEvent> events,
                                     gui::WeakEntity<Session> session, gui::App& app) {
    return app.receive<ai_bridge::BridgeEvent>(
        std::move(events), [session](gui::App& app, ai_bridge::BridgeEvent event) {
            // A session that is gone drops the event.
            (void)session.update(app, [&](Session& s, gui::Context<Session>& cx) {
                handle_bridge_event(s, std::move(event), cx);
            });
        });
}

// The refusals counted since the last line, told once their second is over.
gui::Task<void> tell_counted_refusals(gui::Instant due, gui::WeakEntity<Session> session, gui::App& app) {
    co_await app.timer(due - app.now());
    (void)session.update(app, [&](Session& s, gui::Context<Session>&) {
        for (const std::string& line : s.refusals.counts_due(app.now()))
            base::log(base::LogLevel::Warn, log_target, line);
    });
}

void note_refusal(Session& session, ai_bridge::BridgeEvent::Refused refused, gui::Context<Session>& cx) {
    gui::App& app = cx.app();
    auto noted = session.refusals.refused(refused.code, std::move(refused.reason), app.now());
    if (noted.line) base::log(base::LogLevel::Warn, log_target, *noted.line);
    if (noted.count_due) app.spawn(tell_counted_refusals(*noted.count_due, cx.weak_entity(), app)).detach();
}

void stop_and_release(std::shared_ptr<ai_bridge::BridgeServer> server) {
    ai_bridge::stop_bridge_server(*server);
    ai_bridge::release_bridge_server(std::move(server));
}

}  // namespace

Session::~Session() {
    if (server) stop_and_release(std::move(server));
}

InstalledSession install_ai_session(gui::App& app, std::shared_ptr<AiHost> host) {
    auto session = app.new_entity<Session>([&](gui::Context<Session>&) { return Session(std::move(host)); });
    app.set_global(SessionGlobal{session.downgrade()});
    auto quit_hook = app.on_quit(quit_turn_off_ai_connect);
    return {std::move(session), std::move(quit_hook)};
}

std::optional<gui::Entity<Session>> find_session(gui::App& app) {
    if (!app.has_global<SessionGlobal>()) return std::nullopt;
    auto session = app.global<SessionGlobal>().session.upgrade();
    if (!session || !app.is_alive<Session>(session->id())) return std::nullopt;
    return std::move(*session);
}

void quit_turn_off_ai_connect(gui::App& app) {
    auto session = find_session(app);
    if (!session) return;
    session->update(app, [](Session& s, gui::Context<Session>& cx) { turn_off_ai_connect(s, cx); });
}

bool ai_session_exists(gui::App& app) {
    return find_session(app).has_value();
}

bool ai_connect_is_on(gui::App& app) {
    auto session = find_session(app);
    return session && session->read(app).server != nullptr;
}

void set_ai_connect(bool wanted, gui::App& app) {
    auto session = find_session(app);
    if (!session) return;
    session->update(app, [&](Session& s, gui::Context<Session>& cx) { switch_ai_connect(s, wanted, cx); });
}

void switch_ai_connect(Session& session, bool wanted, gui::Context<Session>& cx) {
    if (!wanted) {
        turn_off_ai_connect(session, cx);
        return;
    }
    if (session.server) return;
    auto [sender, receiver] = base::mpsc::unbounded<ai_bridge::BridgeEvent>();
    auto server = start_server(*session.host, std::move(sender));
    if (server) {
        session.server = std::move(*server);
        session.start_failed = false;
        session.pump = pump_bridge_events(std::move(receiver), cx.weak_entity(), cx.app());
        base::log(base::LogLevel::Info, log_target, "AI Connect: on");
    } else {
        base::log(base::LogLevel::Warn, log_target,
                  fmt::format("AI Connect could not start: {}", server.error().to_string()));
        session.start_failed = true;
    }
    cx.notify();
}

void turn_off_ai_connect(Session& session, gui::Context<Session>& cx) {
    if (auto server = std::move(session.server)) {
        ai_bridge::stop_bridge_server(*server);
        base::log(base::LogLevel::Info, log_target, "AI Connect: off");
        ai_bridge::release_bridge_server(std::move(server));
    }
    session.pump.reset();
    session.connected.clear();
    session.allow_for_session = false;
    auto queue = std::move(session.queue);
    session.queue.clear();
    for (auto& call : queue) call.reply(std::unexpected(turned_off()));
    if (auto open = std::exchange(session.approval, std::nullopt)) {
        send_or_close_window(*open, approval::ApprovalAnswer::Deny, cx.app());
    }
    cx.notify();
}

void handle_bridge_event(Session& session, ai_bridge::BridgeEvent event, gui::Context<Session>& cx) {
    if (!session.server) {
        // Already in flight when AI Connect went off.
        if (auto* call = std::get_if<ai_bridge::BridgeEvent::Call>(&event.value)) {
            ai_bridge::reply_to_call(std::move(call->call), std::unexpected(turned_off()));
        }
        return;
    }
    // Only logged: nothing shown changes, so the windows are not told, however many come.
    if (auto* refused = std::get_if<ai_bridge::BridgeEvent::Refused>(&event.value)) {
        note_refusal(session, std::move(*refused), cx);
        return;
    }
    std::visit(
        [&](auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, ai_bridge::BridgeEvent::Connected>) {
                base::log(base::LogLevel::Info, log_target,
                          fmt::format("AI Connect: {} connected", value.assistant));
                session.connected.push_back({value.connection, SharedText(value.assistant)});
            } else if constexpr (std::is_same_v<T, ai_bridge::BridgeEvent::Disconnected>) {
                std::erase_if(session.connected,
                              [&](const ConnectedAssistant& c) { return c.connection == value.connection; });
                withdraw_calls(session, value.connection, std::nullopt, cx);
            } else if constexpr (std::is_same_v<T, ai_bridge::BridgeEvent::Cancelled>) {
                withdraw_calls(session, value.connection, value.id, cx);
            } else if constexpr (std::is_same_v<T, ai_bridge::BridgeEvent::Refused>) {
                // Logged above.
            } else {
                take_call(session, queue_call(std::move(value.call)), cx);
            }
        },
        event.value);
    cx.notify();
}

}  // namespace shell::ai
