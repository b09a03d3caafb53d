#include "shell/ai/tool_calls.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "base/log.hpp"
#include "gui_kit/root.hpp"
#include "shell/ai/approval.hpp"
#include "shell/ai/tool_errors.hpp"
#include "shell/ai/wake_signal.hpp"
#include "shell/main_window.hpp"

namespace shell::ai {

namespace {

using ai_bridge::ToolError;
using ai_bridge::ToolResult;
using approval::ApprovalAnswer;

constexpr std::string_view log_target = "shell::ai";

const ai_bridge::ToolSpec* find_tool(const AiHost& host, std::string_view name) {
    const auto tools = host.tools();
    const auto it =
        std::find_if(tools.begin(), tools.end(), [&](const auto& tool) { return tool.name == name; });
    return it == tools.end() ? nullptr : &*it;
}

bool session_is_on(const gui::WeakEntity<Session>& weak, gui::App& app) {
    auto session = weak.upgrade();
    return session && app.is_alive<Session>(session->id()) && session->read(app).server != nullptr;
}

// Whether the assistant gave up on the change being served.
bool given_up(const gui::WeakEntity<Session>& weak, gui::App& app) {
    auto session = weak.upgrade();
    return session && app.is_alive<Session>(session->id()) && session->read(app).serving_withdrawn;
}

// Shows the dialog in the application window and waits for its one answer; a channel that closes
// unanswered counts as `Deny`.
gui::Task<std::expected<ApprovalAnswer, ToolError>> ask_for_approval(ApprovalRequest request,
                                                                     const QueuedCall& call,
                                                                     std::uint8_t flags,
                                                                     gui::WeakEntity<Session> weak,
                                                                     gui::App& app) {
    const std::string& assistant = call.assistant;
    const auto window = main_window(app);
    if (!window || !app.window(*window) || !gui_kit::root_of(app, *window)) {
        co_return std::unexpected(no_window_to_ask_in());
    }
    const ApprovalRequest clipped = approval::clip_request(std::move(request));
    auto channel = base::mpsc::bounded<ApprovalAnswer>(1);
    const WakeSignal answered(app);
    channel.second.set_waker([answered] { answered.fire(); });
    auto view = app.update_window(*window, [&](gui::Window& w, gui::App& app) {
        auto opened =
            approval::open_approval_dialog(w, app, clipped, SharedText(assistant), channel.first, flags);
        // The user may be in another window, such as Settings: the one that asks comes to the front.
        w.activate();
        return opened;
    });
    if (!view) co_return std::unexpected(no_window_to_ask_in());
    const approval::PendingApproval pending{*window, std::move(channel.first), *view};
    (void)weak.update(app, [&](Session& s, gui::Context<Session>& cx) {
        s.approval = pending;
        s.asking = std::pair{call.connection, call.id};
        cx.notify();
    });
    gui::Task<void> timeout = app.spawn(approval::expire_approval(pending, app));

    std::optional<ApprovalAnswer> answer;
    for (;;) {
        auto got = channel.second.try_recv();
        if (got) {
            answer = *got;
            break;
        }
        if (got.error() == base::RecvError::Disconnected) break;
        co_await answered.wait();
    }
    // Every later answer is refused from here on.
    { auto closed = std::move(channel.second); }
    timeout = {};
    (void)weak.update(app, [](Session& s, gui::Context<Session>& cx) {
        s.approval.reset();
        s.asking.reset();
        cx.notify();
    });
    co_return answer.value_or(ApprovalAnswer::Deny);
}

// Runs the change and waits for its answer through the PendingCall.
gui::Task<ToolResult> run_change(Change change, gui::App& app) {
    auto channel = base::oneshot::channel<ToolResult>();
    const WakeSignal answered(app);
    change(make_pending_call(std::move(channel.first), [answered] { answered.fire(); }), app);
    for (;;) {
        auto got = channel.second.try_recv();
        if (got) co_return std::move(*got);
        if (got.error() == base::RecvError::Disconnected) co_return std::unexpected(closed_unfinished());
        co_await answered.wait();
    }
}

}  // namespace

std::optional<ToolError> check_ai_busy(AiHost& host, gui::App& app) {
    const auto window = main_window(app);
    if (window && app.window(*window) && gui_kit::open_dialog_count(app, *window) > 0) return app_busy();
    if (host.window_busy(app)) return app_busy();
    return std::nullopt;
}

gui::Task<ToolResult> serve_tool_call(const QueuedCall& call, gui::WeakEntity<Session> weak, gui::App& app) {
    std::shared_ptr<AiHost> host;
    {
        auto session = weak.upgrade();
        if (!session || !app.is_alive<Session>(session->id())) co_return std::unexpected(turned_off());
        host = session->read(app).host;
    }
    const ai_bridge::ToolSpec* tool = find_tool(*host, call.tool);
    if (tool == nullptr) co_return std::unexpected(unknown_tool());
    if (tool->flags != 0) {
        if (auto busy = check_ai_busy(*host, app)) co_return std::unexpected(std::move(*busy));
    }
    (void)weak.update(app, [&](Session& s, gui::Context<Session>& cx) {
        // A read beside a change that waits leaves the change's title shown.
        if (tool->flags != 0 || !s.call_running) s.activity = SharedText(tool->title);
        cx.notify();
    });

    gui::Task<CallOutcome> calling = host->call(ToolRequest(call.arguments, call.assistant, tool), app);
    CallOutcome outcome = co_await calling;

    Change change;
    if (auto* done = std::get_if<CallOutcome::Done>(&outcome.value)) co_return std::move(done->result);
    if (auto* apply = std::get_if<CallOutcome::Apply>(&outcome.value)) change = std::move(apply->change);
    if (auto* ask = std::get_if<CallOutcome::Ask>(&outcome.value)) {
        change = std::move(ask->change);
        bool allowed = false;
        if (tool->flags == ai_bridge::tool_changes_document) {
            auto session = weak.upgrade();
            allowed = session && app.is_alive<Session>(session->id()) && session->read(app).allow_for_session;
        }
        if (!allowed) {
            if (given_up(weak, app)) co_return std::unexpected(assistant_gave_up());
            gui::Task<std::expected<ApprovalAnswer, ToolError>> asking =
                ask_for_approval(std::move(ask->request), call, tool->flags, weak, app);
            auto answer = co_await asking;
            if (!answer) co_return std::unexpected(std::move(answer.error()));
            switch (*answer) {
                case ApprovalAnswer::AllowOnce:
                    break;
                case ApprovalAnswer::AllowForSession:
                    (void)weak.update(app, [&](Session& s, gui::Context<Session>& cx) {
                        s.allow_for_session = tool->flags == ai_bridge::tool_changes_document;
                        cx.notify();
                    });
                    break;
                case ApprovalAnswer::Deny:
                    // Turning AI Connect off declines the dialog; the assistant hears why.
                    if (!session_is_on(weak, app)) co_return std::unexpected(turned_off());
                    co_return std::unexpected(not_allowed());
                case ApprovalAnswer::Expired:
                    co_return std::unexpected(nobody_answered());
            }
        }
    }

    if (!session_is_on(weak, app)) co_return std::unexpected(turned_off());
    if (tool->flags != 0) {
        if (given_up(weak, app)) co_return std::unexpected(assistant_gave_up());
        if (auto busy = check_ai_busy(*host, app)) co_return std::unexpected(std::move(*busy));
    }
    gui::Task<ToolResult> running = run_change(std::move(change), app);
    co_return co_await running;
}

gui::Task<void> run_queued_call(QueuedCall call, gui::WeakEntity<Session> weak, gui::App& app, bool change) {
    const SharedText assistant(call.assistant);
    gui::Task<ToolResult> serving = serve_tool_call(call, weak, app);
    ToolResult result = co_await serving;
    if (result) {
        base::log(base::LogLevel::Info, log_target,
                  fmt::format("AI Connect: {} ran {}", assistant.view(), call.tool));
    } else {
        base::log(base::LogLevel::Info, log_target,
                  fmt::format("AI Connect: {} asked for {}: {}", assistant.view(), call.tool,
                              ai_bridge::log_name(result.error().code)));
    }
    call.reply(std::move(result));
    (void)weak.update(app, [change](Session& s, gui::Context<Session>& cx) {
        if (change) {
            s.call_running = false;
            s.serving.reset();
            s.serving_withdrawn = false;
        } else if (s.reads_running > 0) {
            --s.reads_running;
        }
        if (!s.call_running && s.reads_running == 0) s.activity.reset();
        cx.notify();
        if (change) start_next_call(s, cx);
    });
}

bool call_only_reads(const AiHost& host, std::string_view tool) {
    const ai_bridge::ToolSpec* spec = find_tool(host, tool);
    return spec == nullptr || spec->flags == 0;
}

void take_call(Session& session, QueuedCall call, gui::Context<Session>& cx) {
    if (call_only_reads(*session.host, call.tool)) {
        ++session.reads_running;
        cx.app().spawn(run_queued_call(std::move(call), cx.weak_entity(), cx.app(), false)).detach();
        return;
    }
    session.queue.push_back(std::move(call));
    start_next_call(session, cx);
}

void withdraw_calls(Session& session, std::uint64_t connection, std::optional<std::uint64_t> id,
                    gui::Context<Session>& cx) {
    const auto withdrawn = [&](std::uint64_t c, std::uint64_t i) {
        return c == connection && (!id || i == *id);
    };
    for (auto it = session.queue.begin(); it != session.queue.end();) {
        if (!withdrawn(it->connection, it->id)) {
            ++it;
            continue;
        }
        it->reply(std::unexpected(assistant_gave_up()));
        it = session.queue.erase(it);
    }
    if (session.approval && session.asking && withdrawn(session.asking->first, session.asking->second)) {
        send_or_close_window(*session.approval, ApprovalAnswer::Deny, cx.app());
    } else if (session.serving && withdrawn(session.serving->first, session.serving->second)) {
        // Not asked for yet: it will not be.
        session.serving_withdrawn = true;
    }
}

void start_next_call(Session& session, gui::Context<Session>& cx) {
    if (session.call_running || session.queue.empty()) return;
    QueuedCall call = std::move(session.queue.front());
    session.queue.pop_front();
    session.call_running = true;
    session.serving = std::pair{call.connection, call.id};
    session.serving_withdrawn = false;
    cx.app().spawn(run_queued_call(std::move(call), cx.weak_entity(), cx.app())).detach();
}

}  // namespace shell::ai
