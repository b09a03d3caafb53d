#include "ai_bridge/bridge_client.hpp"

#include <fmt/format.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <poll.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "ai_bridge/bridge_server.hpp"
#include "ai_bridge/frame.hpp"
#include "ai_bridge/session_secret.hpp"
#include "base/try.hpp"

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

// The connection's reading side, shared by the calls that wait: one of them reads at a time and
// leaves the others' replies for them.
struct BridgeClient::Wire {
    explicit Wire(int fd) : reader(fd, max_reply_frame) {}

    FrameReader reader;
    std::atomic<std::uint64_t> next_id = 1;
    std::mutex writing;
    std::mutex mutex;  // guards what follows
    std::condition_variable changed;
    bool reading = false;
    std::map<std::uint64_t, ToolResult> replies;
    std::optional<ClientError> failed;  // the connection is no longer usable
};

BridgeClient::BridgeClient(int fd, protocol::Welcome welcome)
    : fd_(fd), welcome_(std::move(welcome)), wire_(std::make_unique<Wire>(fd)) {}

BridgeClient::BridgeClient(BridgeClient&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), welcome_(std::move(other.welcome_)), wire_(std::move(other.wire_)) {}

BridgeClient& BridgeClient::operator=(BridgeClient&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        welcome_ = std::move(other.welcome_);
        wire_ = std::move(other.wire_);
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
    auto frame = wire_->reader.read();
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
    const std::string frame = protocol::write_cancel({id});
    std::lock_guard lock(wire_->writing);
    return write_frame(fd_, frame);
}

void BridgeClient::hang_up() const {
    ::shutdown(fd_, SHUT_RDWR);
}

std::expected<std::uint64_t, ClientError> BridgeClient::send(std::string_view tool,
                                                             const base::json::Value& arguments) {
    const std::uint64_t id = wire_->next_id.fetch_add(1);
    const std::string frame = protocol::write_call({id, std::string(tool), arguments});
    std::lock_guard lock(wire_->writing);
    if (!write_frame(fd_, frame)) return std::unexpected(ClientError::lost());
    return id;
}

std::expected<ToolResult, ClientError> BridgeClient::await_reply(std::uint64_t id) {
    Wire& wire = *wire_;
    std::unique_lock lock(wire.mutex);
    while (true) {
        if (auto reply = wire.replies.find(id); reply != wire.replies.end()) {
            ToolResult result = std::move(reply->second);
            wire.replies.erase(reply);
            return result;
        }
        if (wire.failed) return std::unexpected(*wire.failed);
        if (wire.reading) {
            wire.changed.wait(lock);
            continue;
        }
        wire.reading = true;
        lock.unlock();
        auto message = read_message();
        lock.lock();
        wire.reading = false;
        wire.changed.notify_all();
        if (!message) {
            wire.failed = message.error();
        } else if (auto* refusal = std::get_if<protocol::Refusal>(&*message)) {
            wire.failed = ClientError::refused(std::move(refusal->error));
        } else if (auto* reply = std::get_if<protocol::Reply>(&*message)) {
            wire.replies.insert_or_assign(reply->id, std::move(reply->result));
        } else {
            wire.failed = ClientError::protocol("no reply to the call");
        }
    }
}

std::expected<ToolResult, ClientError> BridgeClient::call(std::string_view tool,
                                                          const base::json::Value& arguments,
                                                          const Sent& sent) {
    BASE_TRY_INTO(id, send(tool, arguments));
    if (sent) sent(*id);
    return await_reply(*id);
}

bool BridgeClient::closed_by_app() const {
    pollfd ready{fd_, POLLIN | POLLRDHUP, 0};
    return ::poll(&ready, 1, 0) > 0 && (ready.revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

}  // namespace ai_bridge
