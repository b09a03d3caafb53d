#include "ai_bridge/mcp_server.hpp"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "ai_bridge/bridge_client.hpp"
#include "ai_bridge/line_reader.hpp"
#include "ai_bridge/mcp_session.hpp"
#include "base/json_parse.hpp"

namespace ai_bridge {

namespace {

std::string sentence_for(const ClientError& error) {
    switch (error.kind()) {
        case ClientError::Kind::not_running:
            return "The app is not running, or AI Connect is off in it. Ask the user to open the app and "
                   "turn on "
                   "AI Connect.";
        case ClientError::Kind::wrong_peer:
            return "Another program answers in the app's place, so nothing was sent to it.";
        case ClientError::Kind::refused:
            return error.refusal().message;
        case ClientError::Kind::lost:
            return "The connection to the app was lost. Try again.";
        case ClientError::Kind::protocol:
            return "The app's answer could not be read.";
    }
    return {};
}

// Keeps one connection to the application and makes a new one when it is gone. Calls are sent
// in the order the client asked for them and awaited side by side; the client's cancels and its
// going away reach the calls that wait, from the thread that reads its lines.
class Relay {
  public:
    Relay(std::optional<ExpectedPeer> expected, std::string bundle_id)
        : expected_(std::move(expected)), bundle_id_(std::move(bundle_id)) {}

    // A request about to be handled; false when the client cancelled it already.
    bool begin(const base::json::Value& request) {
        std::lock_guard lock(mutex_);
        const auto early = std::find(early_cancels_.begin(), early_cancels_.end(), request);
        if (early != early_cancels_.end()) {
            early_cancels_.erase(early);
            return false;
        }
        requests_.push_back({request, nullptr, 0, false});
        return true;
    }
    // Whether the request just handled was cancelled meanwhile: its answer is then not sent.
    bool end(const base::json::Value& request) {
        std::lock_guard lock(mutex_);
        const auto found = find(request);
        if (found == requests_.end()) return false;
        const bool cancelled = found->cancelled;
        requests_.erase(found);
        return cancelled;
    }

    // Sends the call of `request` on the connection, connecting first when there is none or the
    // app has closed it: nothing was sent on it since, so nothing can run twice.
    std::expected<void, std::string> send(const base::json::Value& request, std::string_view assistant,
                                          std::string_view tool, const base::json::Value& arguments) {
        if (!expected_)
            return std::unexpected(std::string("This program could not find its own executable."));
        std::shared_ptr<BridgeClient> client;
        {
            std::lock_guard lock(mutex_);
            if (client_ && awaited_ == 0 && client_->closed_by_app()) client_.reset();
            client = client_;
        }
        if (!client) {
            auto paths = bridge_paths(bundle_id_);
            if (!paths) return std::unexpected(sentence_for(ClientError::not_running()));
            auto connected = BridgeClient::connect(*paths, *expected_, assistant);
            if (!connected) return std::unexpected(sentence_for(connected.error()));
            client = std::make_shared<BridgeClient>(std::move(*connected));
            std::lock_guard lock(mutex_);
            client_ = client;
        }
        auto id = client->send(tool, arguments);
        std::lock_guard lock(mutex_);
        if (!id) {
            if (client_ == client) client_.reset();
            return std::unexpected(sentence_for(id.error()));
        }
        ++awaited_;
        if (const auto found = find(request); found != requests_.end()) {
            found->client = client;
            found->call = *id;
            if (found->cancelled) (void)client->cancel(*id);
        }
        if (ended_) client->hang_up();
        return {};
    }

    // The reply to the call `send` made for `request`.
    std::expected<ToolResult, std::string> await(const base::json::Value& request) {
        std::shared_ptr<BridgeClient> client;
        std::uint64_t call = 0;
        {
            std::lock_guard lock(mutex_);
            const auto found = find(request);
            if (found == requests_.end() || !found->client)
                return std::unexpected(sentence_for(ClientError::lost()));
            client = found->client;
            call = found->call;
        }
        auto result = client->await_reply(call);
        std::lock_guard lock(mutex_);
        --awaited_;
        if (!result) {
            // The next call connects anew; this one is not sent twice, since it may have run.
            if (client_ == client) client_.reset();
            return std::unexpected(sentence_for(result.error()));
        }
        return std::move(*result);
    }

    void cancel(const base::json::Value& request) {
        std::lock_guard lock(mutex_);
        if (const auto found = find(request); found != requests_.end()) {
            found->cancelled = true;
            if (found->client) (void)found->client->cancel(found->call);
            return;
        }
        constexpr std::size_t kept = 64;
        if (early_cancels_.size() == kept) early_cancels_.pop_front();
        early_cancels_.push_back(request);
    }

    // The client is gone: the calls that wait end, and the app hears of it.
    void hang_up() {
        std::lock_guard lock(mutex_);
        ended_ = true;
        for (const Request& request : requests_)
            if (request.client) request.client->hang_up();
    }

  private:
    struct Request {
        base::json::Value id;
        std::shared_ptr<BridgeClient> client;  // the connection its call went on, once sent
        std::uint64_t call;
        bool cancelled;
    };

    std::vector<Request>::iterator find(const base::json::Value& request) {
        return std::find_if(requests_.begin(), requests_.end(),
                            [&](const Request& r) { return r.id == request; });
    }

    std::optional<ExpectedPeer> expected_;
    std::string bundle_id_;

    std::mutex mutex_;  // guards what follows
    std::shared_ptr<BridgeClient> client_;
    std::size_t awaited_ = 0;  // calls sent on any connection and not yet answered
    std::vector<Request> requests_;
    bool ended_ = false;
    std::deque<base::json::Value> early_cancels_;
};

// The tool calls awaited side by side, a few at a time.
class CallsInFlight {
  public:
    ~CallsInFlight() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return running_ == 0; });
    }

    template <typename Work>
    void start(Work work) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return running_ < max_running; });
        ++running_;
        lock.unlock();
        std::thread([this, work = std::move(work)]() mutable {
            work();
            std::lock_guard done(mutex_);
            --running_;
            changed_.notify_all();
        }).detach();
    }

  private:
    static constexpr std::size_t max_running = 16;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t running_ = 0;
};

// The request a "notifications/cancelled" line names, when the line is one.
std::optional<base::json::Value> cancelled_request(std::string_view line) {
    if (line.find("notifications/cancelled") == std::string_view::npos) return std::nullopt;
    auto parsed = base::json::parse(line);
    if (!parsed || !parsed->value.is_object()) return std::nullopt;
    const base::json::Value* method = parsed->value.find("method");
    if (method == nullptr || !method->is_string() || method->as_string() != "notifications/cancelled")
        return std::nullopt;
    const base::json::Value* params = parsed->value.find("params");
    const base::json::Value* id =
        params != nullptr && params->is_object() ? params->find("requestId") : nullptr;
    if (id == nullptr) return std::nullopt;
    return *id;
}

// The id of a request line; null for notifications and lines that are not requests.
base::json::Value request_id(std::string_view line) {
    auto parsed = base::json::parse(line);
    if (!parsed || !parsed->value.is_object()) return {};
    const base::json::Value* id = parsed->value.find("id");
    return id != nullptr ? *id : base::json::Value();
}

// The lines of standard input, read on a thread of their own so that a cancel reaches a call
// that waits. A line too long to read is handed on as nothing.
class InputLines {
  public:
    explicit InputLines(Relay& relay) : relay_(relay), thread_([this] { run(); }) {}
    ~InputLines() { thread_.join(); }

    // The next line; nothing at the end of the input.
    std::optional<std::optional<std::string>> next() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !lines_.empty() || ended_; });
        if (lines_.empty()) return std::nullopt;
        auto line = std::move(lines_.front());
        lines_.pop_front();
        changed_.notify_all();
        return line;
    }

  private:
    void run() {
        // A line longer than the app would take as a frame is answered here, and never held whole.
        LineReader reader(STDIN_FILENO, max_incoming_frame);
        while (true) {
            auto line = reader.next();
            if (!line && line.error() == LineEnd::ended) break;
            if (line) {
                if (auto cancelled = cancelled_request(*line)) {
                    relay_.cancel(*cancelled);
                    continue;
                }
            }
            std::unique_lock lock(mutex_);
            // A client that sends much while a call waits is read no further meanwhile.
            changed_.wait(lock, [&] { return lines_.size() < 64; });
            lines_.push_back(line ? std::optional(std::move(*line)) : std::nullopt);
            changed_.notify_all();
        }
        relay_.hang_up();
        std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

    Relay& relay_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::optional<std::string>> lines_;
    bool ended_ = false;
    std::thread thread_;
};

}  // namespace

int run_mcp_server(const AppIdentity& identity, std::optional<std::string> expected_signing_id) {
    // A client that goes away must end the writes with an error, not the process with a signal.
    std::signal(SIGPIPE, SIG_IGN);
    auto expected = expected_peer(expected_signing_id);
    Relay relay(expected ? std::optional<ExpectedPeer>(std::move(*expected)) : std::nullopt,
                identity.bundle_id);
    McpSession session(identity);

    std::mutex writing;
    const auto send = [](std::string answer) {
        answer.push_back('\n');
        return std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size() &&
               std::fflush(stdout) == 0;
    };
    // The reading thread cannot be stopped in a read: a client that cannot be answered ends the process.
    const auto send_or_end = [&](std::string answer) {
        std::lock_guard lock(writing);
        if (!send(std::move(answer))) std::_Exit(1);
    };
    InputLines lines(relay);
    CallsInFlight calls;
    while (auto line = lines.next()) {
        if (!*line) {
            send_or_end(too_large_response(max_incoming_frame));
            continue;
        }
        std::string& text = **line;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.find_first_not_of(" \t") == std::string::npos) continue;
        const base::json::Value id = request_id(text);
        if (!id.is_null() && !relay.begin(id)) continue;  // cancelled before it was read
        auto taken = session.take(text);
        if (auto* now = std::get_if<std::optional<std::string>>(&taken)) {
            const bool cancelled = !id.is_null() && relay.end(id);
            // A cancelled request gets no answer.
            if (*now && !cancelled) send_or_end(std::move(**now));
            continue;
        }
        auto call = std::get<ToolCallRequest>(std::move(taken));
        // Sent here, in the order asked; awaited beside the calls before it.
        if (auto sent = relay.send(call.id, call.assistant, call.tool, call.arguments); !sent) {
            const bool cancelled = relay.end(call.id);
            if (!cancelled) send_or_end(McpSession::answer(call, std::unexpected(sent.error())));
            continue;
        }
        calls.start([&relay, &send_or_end, call = std::move(call)] {
            auto result = relay.await(call.id);
            if (!relay.end(call.id)) send_or_end(McpSession::answer(call, result));
        });
    }
    return 0;
}

}  // namespace ai_bridge
