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

// Keeps one connection to the application and makes a new one when it is gone. The client's
// cancels and its going away reach the call that waits, from the thread that reads its lines.
class Relay {
  public:
    Relay(std::optional<ExpectedPeer> expected, std::string bundle_id)
        : expected_(std::move(expected)), bundle_id_(std::move(bundle_id)) {}

    std::expected<ToolResult, std::string> call(std::string_view assistant, std::string_view tool,
                                                const base::json::Value& arguments) {
        if (!expected_)
            return std::unexpected(std::string("This program could not find its own executable."));
        if (!client_) {
            auto paths = bridge_paths(bundle_id_);
            if (!paths) return std::unexpected(sentence_for(ClientError::not_running()));
            auto connected = BridgeClient::connect(*paths, *expected_, assistant);
            if (!connected) return std::unexpected(sentence_for(connected.error()));
            std::lock_guard lock(mutex_);
            client_.emplace(std::move(*connected));
        }
        auto result = client_->call(tool, arguments, [this](std::uint64_t id) {
            std::lock_guard lock(mutex_);
            in_flight_ = id;
            if (cancelled_) (void)client_->cancel(id);
            if (ended_) client_->hang_up();
        });
        std::lock_guard lock(mutex_);
        in_flight_.reset();
        if (!result) {
            // The next call connects anew; this one is not sent twice, since it may have run.
            client_.reset();
            return std::unexpected(sentence_for(result.error()));
        }
        return std::move(*result);
    }

    // The request about to be handled; false when the client cancelled it already.
    bool begin(const base::json::Value& request) {
        std::lock_guard lock(mutex_);
        const auto early = std::find(early_cancels_.begin(), early_cancels_.end(), request);
        if (early != early_cancels_.end()) {
            early_cancels_.erase(early);
            return false;
        }
        request_ = request;
        cancelled_ = false;
        return true;
    }
    // Whether the request just handled was cancelled meanwhile: its answer is then not sent.
    bool end() {
        std::lock_guard lock(mutex_);
        request_.reset();
        return std::exchange(cancelled_, false);
    }

    void cancel(const base::json::Value& request) {
        std::lock_guard lock(mutex_);
        if (request_ && *request_ == request) {
            cancelled_ = true;
            if (in_flight_) (void)client_->cancel(*in_flight_);
            return;
        }
        constexpr std::size_t kept = 64;
        if (early_cancels_.size() == kept) early_cancels_.pop_front();
        early_cancels_.push_back(request);
    }

    // The client is gone: a call that waits ends, and the app hears of it.
    void hang_up() {
        std::lock_guard lock(mutex_);
        ended_ = true;
        if (in_flight_) client_->hang_up();
    }

  private:
    std::optional<ExpectedPeer> expected_;
    std::string bundle_id_;
    std::optional<BridgeClient> client_;

    std::mutex mutex_;  // guards what follows, and `client_` against its replacement
    std::optional<base::json::Value> request_;
    bool cancelled_ = false;
    bool ended_ = false;
    std::optional<std::uint64_t> in_flight_;
    std::deque<base::json::Value> early_cancels_;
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
    McpSession session(identity, [&relay](std::string_view assistant, std::string_view tool,
                                          const base::json::Value& arguments) {
        return relay.call(assistant, tool, arguments);
    });

    const auto send = [](std::string answer) {
        answer.push_back('\n');
        return std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size() &&
               std::fflush(stdout) == 0;
    };
    // The reading thread cannot be stopped in a read: a client that cannot be answered ends the process.
    const auto send_or_end = [&](std::string answer) {
        if (!send(std::move(answer))) std::_Exit(1);
    };
    InputLines lines(relay);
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
        auto answer = session.handle(text);
        const bool cancelled = !id.is_null() && relay.end();
        // A cancelled request gets no answer.
        if (answer && !cancelled) send_or_end(std::move(*answer));
    }
    return 0;
}

}  // namespace ai_bridge
