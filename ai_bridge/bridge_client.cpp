#include "ai_bridge/bridge_client.hpp"

#include <fmt/format.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "ai_bridge/bridge_server.hpp"
#include "ai_bridge/frame.hpp"
#include "ai_bridge/session_secret.hpp"

namespace ai_bridge {

std::string ClientError::to_string() const {
    switch (kind_) {
        case Kind::not_running:
            return "the app is not running, or AI Connect is off in it";
        case Kind::wrong_peer:
            return fmt::format("the program answering is not this app ({})", detail_);
        case Kind::refused:
            return fmt::format("the app refused the connection: {}", refusal_.message);
        case Kind::lost:
            return "the connection to the app was lost";
        case Kind::protocol:
            return fmt::format("the app's answer could not be read ({})", detail_);
    }
    return {};
}

BridgeClient::BridgeClient(int fd, protocol::Welcome welcome)
    : fd_(fd), welcome_(std::move(welcome)), reader_(std::make_unique<FrameReader>(fd, max_reply_frame)) {}

BridgeClient::BridgeClient(BridgeClient&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      welcome_(std::move(other.welcome_)),
      next_id_(other.next_id_),
      reader_(std::move(other.reader_)) {}

BridgeClient& BridgeClient::operator=(BridgeClient&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        welcome_ = std::move(other.welcome_);
        next_id_ = other.next_id_;
        reader_ = std::move(other.reader_);
    }
    return *this;
}

BridgeClient::~BridgeClient() {
    if (fd_ >= 0) ::close(fd_);
}

std::expected<BridgeClient, ClientError> BridgeClient::connect(const BridgePaths& paths,
                                                               const ExpectedPeer& expected,
                                                               std::string_view assistant_name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& path = paths.socket.native();
    if (path.size() >= sizeof address.sun_path) return std::unexpected(ClientError::not_running());
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::unexpected(ClientError::lost());
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return std::unexpected(ClientError::not_running());
    }
    // The secret goes only to this program, so a stranger listening there learns nothing.
    if (auto refusal = check_peer(fd, expected)) {
        ::close(fd);
        return std::unexpected(ClientError::wrong_peer(std::move(*refusal)));
    }
    auto secret = read_session_secret(paths.secret);
    if (!secret) {
        ::close(fd);
        return std::unexpected(ClientError::not_running());
    }
    BridgeClient client(fd, {});
    // Cleaned as the app will show it, so that any name fits the small hello the app reads.
    const bool said =
        write_frame(fd, protocol::write_hello({clean_assistant_name(assistant_name), std::move(*secret)}));
    // An app that is full answers `busy` at once and closes, maybe before the hello arrives: its
    // answer is still there to read.
    auto answer = client.read_message();
    if (!answer) return std::unexpected(said ? answer.error() : ClientError::lost());
    if (auto* refusal = std::get_if<protocol::Refusal>(&*answer)) {
        return std::unexpected(ClientError::refused(std::move(refusal->error)));
    }
    auto* welcome = std::get_if<protocol::Welcome>(&*answer);
    if (welcome == nullptr) return std::unexpected(ClientError::protocol("no welcome"));
    client.welcome_ = std::move(*welcome);
    return client;
}

std::expected<protocol::ServerMessage, ClientError> BridgeClient::read_message() {
    auto frame = reader_->read();
    if (!frame) {
        if (frame.error().status == FrameReadStatus::too_large) {
            return std::unexpected(ClientError::protocol("the answer is too large"));
        }
        return std::unexpected(ClientError::lost());
    }
    auto message = protocol::parse_server_message(*frame);
    if (!message) return std::unexpected(ClientError::protocol(message.error().to_string()));
    return std::move(*message);
}

bool BridgeClient::cancel(std::uint64_t id) const {
    return write_frame(fd_, protocol::write_cancel({id}));
}

void BridgeClient::hang_up() const {
    ::shutdown(fd_, SHUT_RDWR);
}

std::expected<ToolResult, ClientError> BridgeClient::call(std::string_view tool,
                                                          const base::json::Value& arguments,
                                                          const Sent& sent) {
    const std::uint64_t id = next_id_++;
    const protocol::Call call{id, std::string(tool), arguments};
    if (!write_frame(fd_, protocol::write_call(call))) return std::unexpected(ClientError::lost());
    if (sent) sent(id);
    auto answer = read_message();
    if (!answer) return std::unexpected(answer.error());
    if (auto* refusal = std::get_if<protocol::Refusal>(&*answer)) {
        return std::unexpected(ClientError::refused(std::move(refusal->error)));
    }
    auto* reply = std::get_if<protocol::Reply>(&*answer);
    if (reply == nullptr || reply->id != id)
        return std::unexpected(ClientError::protocol("no reply to the call"));
    return std::move(reply->result);
}

}  // namespace ai_bridge
