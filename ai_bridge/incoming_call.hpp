#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "ai_bridge/tool_output.hpp"
#include "base/channel.hpp"
#include "base/json_value.hpp"

namespace ai_bridge {

// Wakes a connection's thread, which waits for it with poll, from any thread.
class Bell {
  public:
    Bell();
    ~Bell();
    Bell(const Bell&) = delete;
    Bell& operator=(const Bell&) = delete;

    int fd() const { return fd_; }
    void ring() const;
    void quiet() const;  // after a wake, before looking again

  private:
    int fd_;
};

// The sending side of a call's reply: one result, after which (or when dropped unsent) the
// connection's bell rings so that its thread looks.
class ReplySender {
  public:
    ReplySender(base::oneshot::Sender<ToolResult> sender, std::shared_ptr<const Bell> bell = nullptr)
        : sender_(std::move(sender)), bell_(std::move(bell)) {}
    ReplySender(ReplySender&&) noexcept = default;
    ReplySender& operator=(ReplySender&& other) noexcept;
    ~ReplySender() { release(); }

    std::expected<void, base::SendError> send(ToolResult result) &&;

  private:
    void release();
    std::optional<base::oneshot::Sender<ToolResult>> sender_;
    std::shared_ptr<const Bell> bell_;
};

// A tool call from an admitted assistant. Dropping it without a reply makes its connection answer
// `cancelled`.
struct IncomingCall {
    std::string assistant;  // as given in the hello, at most 64 characters; "AI" when none
    std::string tool;
    base::json::Value arguments;
    std::uint64_t id;
    std::uint64_t connection;
    ReplySender reply;
};

// Sends the result and releases the call; a connection that is gone loses it without error.
void reply_to_call(IncomingCall call, ToolResult result);

struct BridgeEvent {
    struct Connected {
        std::uint64_t connection;
        std::string assistant;
    };
    struct Disconnected {
        std::uint64_t connection;
    };
    // `code` is what the client was told, the kind the log counts by; `reason` is for the log.
    struct Refused {
        ToolErrorCode code;
        std::string reason;
    };
    struct Call {
        IncomingCall call;
    };
    // The client gave up waiting for one of its calls.
    struct Cancelled {
        std::uint64_t connection;
        std::uint64_t id;
    };

    std::variant<Connected, Disconnected, Refused, Call, Cancelled> value;
};

}  // namespace ai_bridge
