#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include <functional>
#include <memory>

#include "ai_bridge/bridge_paths.hpp"
#include "ai_bridge/frame.hpp"
#include "ai_bridge/peer.hpp"
#include "ai_bridge/protocol.hpp"
#include "ai_bridge/tool_output.hpp"

namespace ai_bridge {

class ClientError {
  public:
    enum class Kind { not_running, wrong_peer, refused, lost, protocol };

    static ClientError not_running() { return {Kind::not_running, {}, {}}; }
    static ClientError wrong_peer(std::string why) { return {Kind::wrong_peer, std::move(why), {}}; }
    static ClientError refused(ToolError error) { return {Kind::refused, {}, std::move(error)}; }
    static ClientError lost() { return {Kind::lost, {}, {}}; }
    static ClientError protocol(std::string why) { return {Kind::protocol, std::move(why), {}}; }

    Kind kind() const { return kind_; }
    // For `refused`: the application's answer.
    const ToolError& refusal() const { return refusal_; }
    std::string to_string() const;

  private:
    ClientError(Kind kind, std::string detail, ToolError refusal)
        : kind_(kind), detail_(std::move(detail)), refusal_(std::move(refusal)) {}
    Kind kind_;
    std::string detail_;
    ToolError refusal_{ToolErrorCode::failed, {}};
};

// The relay's side of one connection to the running application.
class BridgeClient {
  public:
    // Connects, makes sure the application answering is this program run by this user, and says
    // hello with the session secret.
    static std::expected<BridgeClient, ClientError> connect(const BridgePaths& paths,
                                                            const ExpectedPeer& expected,
                                                            std::string_view assistant_name);
    BridgeClient(BridgeClient&& other) noexcept;
    BridgeClient& operator=(BridgeClient&& other) noexcept;
    ~BridgeClient();

    const protocol::Welcome& welcome() const { return welcome_; }
    // Calls may be made from several threads at once; each reply reaches the call it answers.
    // Sends one call; its id, for `await_reply`. An error means the connection is no longer usable.
    std::expected<std::uint64_t, ClientError> send(std::string_view tool, const base::json::Value& arguments);
    // The reply to call `id`, however many others come first.
    std::expected<ToolResult, ClientError> await_reply(std::uint64_t id);
    // Told the call's id once the call is sent, while its reply is awaited.
    using Sent = std::function<void(std::uint64_t id)>;
    // One call and its reply.
    std::expected<ToolResult, ClientError> call(std::string_view tool, const base::json::Value& arguments,
                                                const Sent& sent = {});
    // From another thread while `call` waits: the client gave up on call `id`. The reply still comes.
    bool cancel(std::uint64_t id) const;
    // From another thread: ends the connection, so that a waiting `call` returns `lost`.
    void hang_up() const;
    // With no call awaited: whether the app has closed the connection (it closes idle ones) or
    // told why it will, so that a new call goes on a new connection.
    bool closed_by_app() const;

  private:
    struct Wire;
    BridgeClient(int fd, protocol::Welcome welcome);
    std::expected<protocol::ServerMessage, ClientError> read_message();

    int fd_ = -1;
    protocol::Welcome welcome_;
    std::unique_ptr<Wire> wire_;
};

}  // namespace ai_bridge
