#include "ai_bridge/bridge_connection.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <deque>

#include "ai_bridge/protocol.hpp"
#include "ai_bridge/session_secret.hpp"

namespace ai_bridge {

namespace {

using Clock = std::chrono::steady_clock;

// Sliding window of the times of a connection's recent calls.
class CallRate {
  public:
    explicit CallRate(const BridgeLimits& limits) : limits_(limits) {}
    bool admit(Clock::time_point now) {
        while (!times_.empty() && now - times_.front() >= limits_.call_window) times_.pop_front();
        if (times_.size() >= limits_.max_calls) return false;
        times_.push_back(now);
        return true;
    }

  private:
    const BridgeLimits& limits_;
    std::deque<Clock::time_point> times_;
};

class ConnectionServer {
  public:
    ConnectionServer(std::shared_ptr<BridgeServer> server, std::shared_ptr<BridgeConnection> connection)
        : server_(std::move(server)),
          connection_(std::move(connection)),
          fd_(connection_->fd),
          reader_(fd_, server_->limits.max_frame),
          rate_(server_->limits) {}

    void run() {
        if (admit()) serve_calls();
        finish();
    }

  private:
    void refuse(ToolErrorCode code, std::string message, std::string reason) {
        send_refusal(fd_, code, std::move(message));
        (void)server_->events.send(BridgeEvent{BridgeEvent::Refused{std::move(reason)}});
    }

    // A frame fit to be read as a message, or nothing when the connection is to end.
    std::optional<std::string> read_message() {
        auto frame = reader_.read();
        if (frame) return std::move(*frame);
        if (frame.error().status == FrameReadStatus::too_large) {
            refuse(ToolErrorCode::too_large,
                   fmt::format("The message is larger than {} bytes.", server_->limits.max_frame),
                   "a message was too large");
        }
        return std::nullopt;
    }

    bool admit() {
        auto frame = read_message();
        if (!frame) return false;
        auto message = protocol::parse_client_message(*frame);
        if (!message) {
            refuse(ToolErrorCode::invalid_arguments, "The hello could not be read.",
                   message.error().to_string());
            return false;
        }
        auto* hello = std::get_if<protocol::Hello>(&*message);
        if (hello == nullptr) {
            refuse(ToolErrorCode::invalid_arguments, "Say hello first.", "a call came before the hello");
            return false;
        }
        if (!secrets_match(hello->secret, server_->secret)) {
            refuse(ToolErrorCode::denied, "The session secret does not match.",
                   "the session secret does not match");
            return false;
        }
        bool room = false;
        {
            std::lock_guard lock(server_->mutex);
            const auto admitted = std::count_if(server_->connections.begin(), server_->connections.end(),
                                                [](const auto& entry) { return entry.second->admitted; });
            room = static_cast<std::size_t>(admitted) < server_->limits.max_assistants;
            connection_->admitted = room;
        }
        if (!room) {
            refuse(ToolErrorCode::busy,
                   fmt::format("The app already serves {} assistants. Close one of them and try again.",
                               server_->limits.max_assistants),
                   "too many assistants");
            return false;
        }
        assistant_ = clean_assistant_name(hello->name);
        const protocol::Welcome welcome{server_->identity.product_tag, server_->identity.version};
        if (!write_frame(fd_, protocol::write_welcome(welcome))) return true;  // gone: Disconnected follows
        (void)server_->events.send(BridgeEvent{BridgeEvent::Connected{connection_->number, assistant_}});
        return true;
    }

    void serve_calls() {
        while (auto frame = read_message()) {
            auto message = protocol::parse_client_message(*frame);
            if (!message) {
                refuse(ToolErrorCode::invalid_arguments, "The message could not be read.",
                       message.error().to_string());
                return;
            }
            auto* call = std::get_if<protocol::Call>(&*message);
            if (call == nullptr) {
                refuse(ToolErrorCode::invalid_arguments, "The hello was already said.", "a second hello");
                return;
            }
            const protocol::Reply reply{call->id, answer(std::move(*call))};
            if (!write_frame(fd_, protocol::write_reply(reply))) return;
        }
    }

    ToolResult answer(protocol::Call call) {
        if (!rate_.admit(Clock::now())) {
            return std::unexpected(
                ToolError{ToolErrorCode::rate_limited,
                          "Too many calls in a short time. Wait a few seconds and try again."});
        }
        const auto& known = server_->known_tools;
        if (std::find(known.begin(), known.end(), call.tool) == known.end()) {
            return std::unexpected(ToolError{ToolErrorCode::unknown_tool, "There is no tool of that name."});
        }
        auto [sender, receiver] = base::oneshot::channel<ToolResult>();
        IncomingCall incoming{assistant_, std::move(call.tool), std::move(call.arguments),
                              call.id,    connection_->number,  std::move(sender)};
        // A closed channel drops the call, which then counts as cancelled below.
        (void)server_->events.send(BridgeEvent{BridgeEvent::Call{std::move(incoming)}});
        auto result = receiver.recv();
        if (result) return std::move(*result);
        return std::unexpected(
            ToolError{ToolErrorCode::cancelled, "The app stopped the call before answering it."});
    }

    void finish() {
        {
            std::lock_guard lock(server_->mutex);
            ::close(fd_);
            connection_->fd = -1;
            server_->connections.erase(connection_->number);
        }
        if (connection_->admitted) {
            (void)server_->events.send(BridgeEvent{BridgeEvent::Disconnected{connection_->number}});
        }
    }

    std::shared_ptr<BridgeServer> server_;
    std::shared_ptr<BridgeConnection> connection_;
    int fd_;
    FrameReader reader_;
    CallRate rate_;
    std::string assistant_;
};

}  // namespace

void send_refusal(int fd, ToolErrorCode code, std::string message) {
    (void)write_frame(fd, protocol::write_refusal(protocol::Refusal{ToolError{code, std::move(message)}}));
}

void serve_connection(std::shared_ptr<BridgeServer> server, std::shared_ptr<BridgeConnection> connection) {
    ConnectionServer(std::move(server), std::move(connection)).run();
}

}  // namespace ai_bridge
