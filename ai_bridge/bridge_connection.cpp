#include "ai_bridge/bridge_connection.hpp"

#include <fmt/format.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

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
        (void)server_->events.send(BridgeEvent{BridgeEvent::Refused{code, std::move(reason)}});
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
            // An assistant that waits for nothing makes room: idle ones never keep one out.
            full = admitted_count(*server_) >= server_->limits.max_assistants && !evict_idle(*server_);
            // Its hello was read just as its place went to a newer connection.
            evicted = connection_->evicted;
            connection_->admitted = !full && !evicted;
            // Heard at its hello, not when this thread comes to serve it: under load a later
            // connection's thread may get there first, and the older one would look newer.
            last_heard_ = Clock::now();
            connection_->last_heard = last_heard_;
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

    // Calls are answered as the app answers them, so that a read need not wait behind a change
    // of the same connection; the app serves changes one after another in the order they came.
    void serve_calls() {
        std::optional<Clock::time_point> give_up;
        bool listening = true;
        while (true) {
            bell_->quiet();
            if (!write_answers()) return;
            if (server_->stopped && !give_up) give_up = Clock::now() + server_->limits.reply_grace;
            if ((give_up || !listening) && in_flight_.empty()) return;
            const auto deadline = give_up ? give_up : listening ? idle_deadline() : std::nullopt;
            int timeout = -1;
            if (deadline) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
                if (left.count() <= 0) {
                    if (!give_up)
                        send_refusal(fd_, ToolErrorCode::expired, "The connection was idle too long.");
                    return;
                }
                timeout = static_cast<int>(left.count());
            }
            // After a stop the socket is shut for reading: only answers are awaited.
            pollfd fds[2] = {{bell_->fd(), POLLIN, 0}, {give_up || !listening ? -1 : fd_, POLLIN, 0}};
            if (::poll(fds, 2, timeout) < 0 && errno != EINTR) return;
            if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) == 0 || server_->stopped) continue;
            // Whatever is there is read; a frame cut short waits for its rest on the next wake.
            auto frame = reader_.read(Clock::now() + std::chrono::milliseconds(50));
            if (!frame) {
                if (frame.error().status == FrameReadStatus::timed_out) continue;
                if (frame.error().status == FrameReadStatus::too_large) {
                    (void)read_failed(frame.error(), server_->limits.max_frame);
                    return;
                }
                // Its place went to another just as a call came: that call is still answered.
                if (evicted() && !in_flight_.empty()) {
                    listening = false;
                    continue;
                }
                if (evicted()) {
                    send_refusal(fd_, ToolErrorCode::busy,
                                 "The app gave the place of this idle connection to another assistant.");
                }
                return;  // gone: the app hears of it as a disconnection
            }
            touch();
            if (!take_message(*frame)) return;
        }
    }

    // Nothing while a call is in the app: a connection is idle only with nothing to wait for.
    std::optional<Clock::time_point> idle_deadline() const {
        if (!in_flight_.empty()) return std::nullopt;
        return last_heard_ + server_->limits.idle_close;
    }

    void touch() {
        last_heard_ = Clock::now();
        std::lock_guard lock(server_->mutex);
        connection_->last_heard = last_heard_;
        connection_->calls_in_app = in_flight_.size();
    }

    // False when the connection is to end.
    bool take_message(const std::string& frame) {
        auto message = protocol::parse_client_message(frame);
        if (!message) {
            refuse(ToolErrorCode::invalid_arguments, "The message could not be read.",
                   message.error().to_string());
            return false;
        }
        if (const auto* cancel = std::get_if<protocol::Cancel>(&*message)) {
            const auto call = std::find_if(in_flight_.begin(), in_flight_.end(),
                                           [&](const InFlight& c) { return c.id == cancel->id; });
            // A cancel of a call already answered, or told already, changes nothing.
            if (call != in_flight_.end() && !call->cancelled) {
                call->cancelled = true;
                (void)server_->events.send(
                    BridgeEvent{BridgeEvent::Cancelled{connection_->number, call->id}});
            }
            return true;
        }
        auto* call = std::get_if<protocol::Call>(&*message);
        if (call == nullptr) {
            refuse(ToolErrorCode::invalid_arguments, "The hello was already said.", "a second hello");
            return false;
        }
        const std::uint64_t id = call->id;
        if (auto refused = check_call(*call)) {
            return write_frame(
                fd_, protocol::write_reply(protocol::Reply{id, std::unexpected(std::move(*refused))}));
        }
        auto [sender, receiver] = base::oneshot::channel<ToolResult>();
        IncomingCall incoming{assistant_, std::move(call->tool), std::move(call->arguments),
                              id,         connection_->number,   ReplySender(std::move(sender), bell_)};
        in_flight_.push_back(InFlight{id, std::move(receiver), false});
        touch();
        // A closed channel drops the call, which then counts as cancelled.
        (void)server_->events.send(BridgeEvent{BridgeEvent::Call{std::move(incoming)}});
        return true;
    }

    // Why the call is answered at once without reaching the app, if it is.
    std::optional<ToolError> check_call(const protocol::Call& call) {
        if (!server_->rates.admit(connection_->uid, connection_->pid, Clock::now())) {
            return ToolError{ToolErrorCode::rate_limited,
                             "Too many calls in a short time. Wait a few seconds and try again."};
        }
        const auto& known = server_->known_tools;
        if (std::find(known.begin(), known.end(), call.tool) == known.end()) {
            return ToolError{ToolErrorCode::unknown_tool, "There is no tool of that name."};
        }
        if (nesting_depth(call.arguments) > max_argument_depth) {
            return ToolError{ToolErrorCode::invalid_arguments,
                             fmt::format("The arguments nest deeper than {} levels.", max_argument_depth)};
        }
        return std::nullopt;
    }

    // Writes the answers the app has given; false when the client is gone.
    bool write_answers() {
        for (auto call = in_flight_.begin(); call != in_flight_.end();) {
            auto got = call->reply.try_recv();
            if (!got && got.error() != base::RecvError::Disconnected) {
                ++call;
                continue;
            }
            ToolResult result =
                got ? std::move(*got)
                    : std::unexpected(ToolError{ToolErrorCode::cancelled,
                                                "The app stopped the call before answering it."});
            const std::uint64_t id = call->id;
            call = in_flight_.erase(call);
            // The table hears the call has left the app before the client hears its answer, so a
            // place freed by the answer is free for whoever connects next.
            touch();
            if (!write_frame(fd_, protocol::write_reply(protocol::Reply{id, std::move(result)})))
                return false;
        }
        return true;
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
    struct InFlight {
        std::uint64_t id;
        base::oneshot::Receiver<ToolResult> reply;
        bool cancelled;
    };
    std::vector<InFlight> in_flight_;  // calls in the app, in the order they came
    Clock::time_point last_heard_;
};

}  // namespace

void send_refusal(int fd, ToolErrorCode code, std::string message) {
    (void)write_frame(fd, protocol::write_refusal(protocol::Refusal{ToolError{code, std::move(message)}}));
}

void serve_connection(std::shared_ptr<BridgeServer> server, std::shared_ptr<BridgeConnection> connection) {
    ConnectionServer(std::move(server), std::move(connection)).run();
}

}  // namespace ai_bridge
