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

// Shows the dialog in the application window and waits for its one answer; a channel that closes
// unanswered counts as `Deny`.
gui::Task<std::expected<ApprovalAnswer, ToolError>> ask_for_approval(ApprovalRequest request,
                                                                     std::string assistant,
                                                                     std::uint8_t flags,
                                                                     gui::WeakEntity<Session> weak,
                                                                     gui::App& app) {
    const auto window = main_window(app);
    if (!window || !app.window(*window) || !gui_kit::root_of(app, *window)) {
        co_return std::unexpected(no_window_to_ask_in());
    }
    const ApprovalRequest clipped = approval::clip_request(std::move(request));
    auto channel = base::mpsc::bounded<ApprovalAnswer>(1);
    const WakeSignal answered(app);
    channel.second.set_waker([answered] { answered.fire(); });
    auto view = app.update_window(*window, [&](gui::Window& w, gui::App& app) {
        return approval::open_approval_dialog(w, app, clipped, SharedText(assistant), channel.first, flags);
    });
    if (!view) co_return std::unexpected(no_window_to_ask_in());
    const approval::PendingApproval pending{*window, std::move(channel.first), *view};
    (void)weak.update(app, [&](Session& s, gui::Context<Session>& cx) {
        s.approval = pending;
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
        s.activity = SharedText(tool->title);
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
            allowed = session && app.is_alive<Session>(session->id()) &&
                      session->read(app).allow_for_session == call.connection;
        }
        if (!allowed) {
            gui::Task<std::expected<ApprovalAnswer, ToolError>> asking =
                ask_for_approval(std::move(ask->request), call.assistant, tool->flags, weak, app);
            auto answer = co_await asking;
            if (!answer) co_return std::unexpected(std::move(answer.error()));
            switch (*answer) {
                case ApprovalAnswer::AllowOnce:
                    break;
                case ApprovalAnswer::AllowForSession:
                    (void)weak.update(app, [&](Session& s, gui::Context<Session>& cx) {
                        s.allow_for_session = tool->flags == ai_bridge::tool_changes_document
                                                  ? std::optional(call.connection)
                                                  : std::nullopt;
                        cx.notify();
                    });
                    break;
                case ApprovalAnswer::Deny:
                    co_return std::unexpected(not_allowed());
                case ApprovalAnswer::Expired:
                    co_return std::unexpected(nobody_answered());
            }
        }
    }

    if (!session_is_on(weak, app)) co_return std::unexpected(turned_off());
    if (tool->flags != 0) {
        if (auto busy = check_ai_busy(*host, app)) co_return std::unexpected(std::move(*busy));
    }
    gui::Task<ToolResult> running = run_change(std::move(change), app);
    co_return co_await running;
}

gui::Task<void> run_queued_call(QueuedCall call, gui::WeakEntity<Session> weak, gui::App& app) {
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
    (void)weak.update(app, [](Session& s, gui::Context<Session>& cx) {
        s.call_running = false;
        s.activity.reset();
        cx.notify();
        start_next_call(s, cx);
    });
}

void start_next_call(Session& session, gui::Context<Session>& cx) {
    if (session.call_running || session.queue.empty()) return;
    QueuedCall call = std::move(session.queue.front());
    session.queue.pop_front();
    session.call_running = true;
    cx.app().spawn(run_queued_call(std::move(call), cx.weak_entity(), cx.app())).detach();
}

}  // namespace shell::ai
