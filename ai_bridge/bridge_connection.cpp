#include "ai_bridge/bridge_connection.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>

#include "ai_bridge/protocol.hpp"
#include "ai_bridge/session_secret.hpp"

namespace ai_bridge {

namespace {

using Clock = std::chrono::steady_clock;

// Arrays and objects open at the deepest point of a value, the value itself counted.
std::size_t nesting_depth(const base::json::Value& value) {
    std::size_t deepest = 0;
    if (value.is_array()) {
        for (const base::json::Value& item : value.items()) deepest = std::max(deepest, nesting_depth(item));
    } else if (value.is_object()) {
        for (const auto& member : value.members()) deepest = std::max(deepest, nesting_depth(member.value));
    } else {
        return 0;
    }
    return deepest + 1;
}

class ConnectionServer {
  public:
    ConnectionServer(std::shared_ptr<BridgeServer> server, std::shared_ptr<BridgeConnection> connection)
        : server_(std::move(server)),
          connection_(std::move(connection)),
          fd_(connection_->fd),
          reader_(fd_, hello_limit()) {}

    void run() {
        if (admit()) serve_calls();
        finish();
    }

  private:
    std::size_t hello_limit() const { return std::min(max_hello_frame, server_->limits.max_frame); }

    void refuse(ToolErrorCode code, std::string message, std::string reason) {
        send_refusal(fd_, code, std::move(message));
        (void)server_->events.send(BridgeEvent{BridgeEvent::Refused{std::move(reason)}});
    }

    // A frame fit to be read as a message, or nothing when the connection is to end.
    std::optional<std::string> read_message(std::size_t limit,
                                            std::optional<FrameReader::Deadline> deadline = {}) {
        auto frame = reader_.read(deadline);
        if (frame) return std::move(*frame);
        if (frame.error().status == FrameReadStatus::too_large) {
            refuse(ToolErrorCode::too_large, fmt::format("The message is larger than {} bytes.", limit),
                   "a message was too large");
        } else if (frame.error().status == FrameReadStatus::timed_out) {
            refuse(ToolErrorCode::expired, "The hello did not come in time.", "no hello came in time");
        }
        return std::nullopt;
    }

    bool admit() {
        const auto deadline = Clock::now() + server_->limits.hello_deadline;
        auto frame = read_message(hello_limit(), deadline);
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
        // The place in the table was taken at accept, so there is room.
        {
            std::lock_guard lock(server_->mutex);
            connection_->admitted = true;
        }
        reader_.set_max_length(server_->limits.max_frame);
        assistant_ = clean_assistant_name(hello->name);
        const protocol::Welcome welcome{server_->identity.product_tag, server_->identity.version};
        if (!write_frame(fd_, protocol::write_welcome(welcome))) return true;  // gone: Disconnected follows
        (void)server_->events.send(BridgeEvent{BridgeEvent::Connected{connection_->number, assistant_}});
        return true;
    }

    void serve_calls() {
        while (auto frame = read_message(server_->limits.max_frame)) {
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
        if (!server_->rates.admit(connection_->uid, assistant_, Clock::now())) {
            return std::unexpected(
                ToolError{ToolErrorCode::rate_limited,
                          "Too many calls in a short time. Wait a few seconds and try again."});
        }
        const auto& known = server_->known_tools;
        if (std::find(known.begin(), known.end(), call.tool) == known.end()) {
            return std::unexpected(ToolError{ToolErrorCode::unknown_tool, "There is no tool of that name."});
        }
        if (nesting_depth(call.arguments) > max_argument_depth) {
            return std::unexpected(
                ToolError{ToolErrorCode::invalid_arguments,
                          fmt::format("The arguments nest deeper than {} levels.", max_argument_depth)});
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
