#include "ai_bridge/bridge_connection.hpp"

#include <fmt/format.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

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
    std::optional<std::string> read_message(std::size_t limit) {
        auto frame = reader_.read();
        if (frame) return std::move(*frame);
        return read_failed(frame.error(), limit);
    }

    // Tells the client why its connection ends, where it is told.
    std::nullopt_t read_failed(const FrameReadError& error, std::size_t limit) {
        if (error.status == FrameReadStatus::too_large) {
            refuse(ToolErrorCode::too_large, fmt::format("The message is larger than {} bytes.", limit),
                   "a message was too large");
        } else if (error.status == FrameReadStatus::timed_out) {
            refuse(ToolErrorCode::expired, "The hello did not come in time.", "no hello came in time");
        }
        return std::nullopt;
    }

    bool evicted() {
        std::lock_guard lock(server_->mutex);
        return connection_->evicted;
    }

    void refuse_evicted() {
        refuse(ToolErrorCode::busy, "Too many connections are waiting to say hello. Try again in a moment.",
               "its place went to a newer connection before it said hello");
    }

    bool admit() {
        const auto deadline = Clock::now() + server_->limits.hello_deadline;
        auto frame = reader_.read(deadline);
        if (!frame && evicted()) {
            refuse_evicted();
            return false;
        }
        if (!frame) {
            (void)read_failed(frame.error(), hello_limit());
            return false;
        }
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
            {
                std::lock_guard lock(server_->mutex);
                const auto now = Clock::now();
                // Those whose wait is over are forgotten before the list grows long.
                if (server_->failed_secrets.size() >= 64) {
                    std::erase_if(server_->failed_secrets, [&](const auto& failed) {
                        return now - failed.second >= server_->limits.failed_secret_wait;
                    });
                }
                server_->failed_secrets[{connection_->uid, connection_->pid}] = now;
            }
            refuse(ToolErrorCode::denied, "The session secret does not match.",
                   "the session secret does not match");
            return false;
        }
        bool full = false;
        bool evicted = false;
        {
            std::lock_guard lock(server_->mutex);
            std::size_t admitted = 0;
            for (const auto& [number, other] : server_->connections) admitted += other->admitted;
            full = admitted >= server_->limits.max_assistants;
            // Its hello was read just as its place went to a newer connection.
            evicted = connection_->evicted;
            connection_->admitted = !full && !evicted;
        }
        if (evicted) {
            refuse_evicted();
            return false;
        }
        if (full) {
            refuse(ToolErrorCode::busy,
                   fmt::format("The app already serves {} assistants. Close one of them and try again.",
                               server_->limits.max_assistants),
                   "too many assistants");
            return false;
        }
        reader_.set_max_length(server_->limits.max_frame);
        assistant_ = clean_assistant_name(hello->name);
        const protocol::Welcome welcome{server_->identity.product_tag, server_->identity.version};
        if (!write_frame(fd_, protocol::write_welcome(welcome))) return true;  // gone: Disconnected follows
        (void)server_->events.send(BridgeEvent{BridgeEvent::Connected{connection_->number, assistant_}});
        return true;
    }

    // The next frame: one that came while a call waited, else one from the socket.
    std::optional<std::string> next_message() {
        if (!early_.empty()) {
            std::string frame = std::move(early_.front());
            early_.pop_front();
            return frame;
        }
        return read_message(server_->limits.max_frame);
    }

    void serve_calls() {
        while (auto frame = next_message()) {
            auto message = protocol::parse_client_message(*frame);
            if (!message) {
                refuse(ToolErrorCode::invalid_arguments, "The message could not be read.",
                       message.error().to_string());
                return;
            }
            if (std::holds_alternative<protocol::Cancel>(*message)) continue;  // its call was answered
            auto* call = std::get_if<protocol::Call>(&*message);
            if (call == nullptr) {
                refuse(ToolErrorCode::invalid_arguments, "The hello was already said.", "a second hello");
                return;
            }
            const std::uint64_t id = call->id;
            auto result = answer(std::move(*call));
            if (!result) return;  // the client went away
            if (!write_frame(fd_, protocol::write_reply(protocol::Reply{id, std::move(*result)}))) return;
        }
    }

    // Nothing when the client went away, or the server stopped and the app did not answer in time.
    std::optional<ToolResult> answer(protocol::Call call) {
        if (!server_->rates.admit(connection_->uid, connection_->pid, assistant_, Clock::now())) {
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
        const std::uint64_t id = call.id;
        IncomingCall incoming{assistant_, std::move(call.tool), std::move(call.arguments),
                              id,         connection_->number,  ReplySender(std::move(sender), bell_)};
        // A closed channel drops the call, which then counts as cancelled below.
        (void)server_->events.send(BridgeEvent{BridgeEvent::Call{std::move(incoming)}});
        return wait_for_reply(receiver, id);
    }

    // Waits for the app's answer while listening to the client: a cancel of this call is passed
    // on, other frames are kept for later, and a client that goes ends the wait.
    std::optional<ToolResult> wait_for_reply(base::oneshot::Receiver<ToolResult>& receiver,
                                             std::uint64_t id) {
        bool listening = true;
        bool cancelled = false;
        std::optional<Clock::time_point> give_up;
        while (true) {
            bell_->quiet();
            auto got = receiver.try_recv();
            if (got) return std::move(*got);
            if (got.error() == base::RecvError::Disconnected) {
                return std::unexpected(
                    ToolError{ToolErrorCode::cancelled, "The app stopped the call before answering it."});
            }
            if (server_->stopped && !give_up) {
                give_up = Clock::now() + server_->limits.reply_grace;
                listening = false;  // shut for reading
            }
            int timeout = -1;
            if (give_up) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(*give_up - Clock::now());
                if (left.count() <= 0) return std::nullopt;
                timeout = static_cast<int>(left.count());
            }
            pollfd fds[2] = {{bell_->fd(), POLLIN, 0}, {listening ? fd_ : -1, POLLIN, 0}};
            if (::poll(fds, 2, timeout) < 0 && errno != EINTR) return std::nullopt;
            if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) == 0 || server_->stopped) continue;
            // Whatever is there is read; a frame cut short waits for its rest on the next wake.
            auto frame = reader_.read(Clock::now() + std::chrono::milliseconds(50));
            if (!frame) {
                if (frame.error().status == FrameReadStatus::timed_out) continue;
                if (frame.error().status == FrameReadStatus::too_large) {
                    refuse(ToolErrorCode::too_large,
                           fmt::format("The message is larger than {} bytes.", server_->limits.max_frame),
                           "a message was too large");
                }
                // Gone: the app hears of it as a disconnection.
                return std::nullopt;
            }
            auto message = protocol::parse_client_message(*frame);
            const auto* cancel = message ? std::get_if<protocol::Cancel>(&*message) : nullptr;
            if (cancel == nullptr) {
                early_.push_back(std::move(*frame));
            } else if (cancel->id == id && !cancelled) {
                cancelled = true;
                (void)server_->events.send(BridgeEvent{BridgeEvent::Cancelled{connection_->number, id}});
            }
        }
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
    std::shared_ptr<const Bell> bell_ = std::make_shared<const Bell>();
    std::deque<std::string> early_;  // frames that came while a call waited
};

}  // namespace

void send_refusal(int fd, ToolErrorCode code, std::string message) {
    (void)write_frame(fd, protocol::write_refusal(protocol::Refusal{ToolError{code, std::move(message)}}));
}

void serve_connection(std::shared_ptr<BridgeServer> server, std::shared_ptr<BridgeConnection> connection) {
    ConnectionServer(std::move(server), std::move(connection)).run();
}

}  // namespace ai_bridge
