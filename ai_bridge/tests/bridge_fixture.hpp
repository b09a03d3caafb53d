#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ai_bridge/bridge_server.hpp"
#include "ai_bridge/frame.hpp"
#include "ai_bridge/protocol.hpp"
#include "ai_bridge/tool_catalogue.hpp"

namespace ai_bridge::testing {

// A private folder under /tmp, short enough for a socket address.
class TempFolder {
  public:
    TempFolder() {
        char pattern[] = "/tmp/ai-bridge-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Stands in for the application's session: collects the bridge's events and answers calls.
class EventSink {
  public:
    using Answer = std::function<void(IncomingCall)>;

    explicit EventSink(base::mpsc::Receiver<BridgeEvent> events) : events_(std::move(events)) {
        thread_ = std::thread([this] { run(); });
    }
    ~EventSink() {
        stopping_ = true;
        thread_.join();
    }

    void set_answer(Answer answer) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }

    // Waits until `ready` holds over the events seen so far.
    bool wait_for(const std::function<bool(const EventSink&)>& ready) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return ready(*this); });
    }

    std::vector<std::string> connected;  // assistant names
    std::vector<std::uint64_t> connections;
    std::vector<std::uint64_t> disconnected;
    std::vector<std::string> refused;
    std::vector<std::string> calls;        // tool names
    std::vector<std::uint64_t> cancelled;  // call ids

  private:
    void run() {
        while (!stopping_) {
            auto event = events_.recv_for(std::chrono::milliseconds(20));
            if (!event) {
                if (event.error() == base::RecvError::Disconnected) return;
                continue;
            }
            Answer answer;
            std::optional<IncomingCall> call;
            {
                std::lock_guard lock(mutex_);
                std::visit(
                    [&](auto& value) {
                        using T = std::decay_t<decltype(value)>;
                        if constexpr (std::is_same_v<T, BridgeEvent::Connected>) {
                            connected.push_back(value.assistant);
                            connections.push_back(value.connection);
                        } else if constexpr (std::is_same_v<T, BridgeEvent::Disconnected>) {
                            disconnected.push_back(value.connection);
                        } else if constexpr (std::is_same_v<T, BridgeEvent::Refused>) {
                            refused.push_back(value.reason);
                        } else if constexpr (std::is_same_v<T, BridgeEvent::Cancelled>) {
                            cancelled.push_back(value.id);
                        } else {
                            calls.push_back(value.call.tool);
                            call.emplace(std::move(value.call));
                        }
                    },
                    event->value);
                answer = answer_;
            }
            if (call && answer) answer(std::move(*call));
            call.reset();
            changed_.notify_all();
        }
    }

    base::mpsc::Receiver<BridgeEvent> events_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Answer answer_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

// A client speaking raw frames, for what a well-behaved client would never send.
class RawClient {
  public:
    explicit RawClient(const std::filesystem::path& socket) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        timeval timeout{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        reader_ = FrameReader(fd_, max_reply_frame);
    }
    ~RawClient() { ::close(fd_); }

    bool connected() const { return connected_; }
    bool send_bytes(std::string_view bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    bool send_message(std::string_view json) { return write_frame(fd_, json); }
    bool hello(std::string_view secret, std::string_view name = "Test") {
        return send_message(protocol::write_hello({std::string(name), std::string(secret)}));
    }

    // The next message, or nothing when the connection closed.
    std::optional<protocol::ServerMessage> receive() {
        auto frame = reader_.read();
        if (!frame) return std::nullopt;
        auto message = protocol::parse_server_message(*frame);
        if (!message) return std::nullopt;
        return std::move(*message);
    }
    // The code of a refusal, when the next message is one.
    std::optional<ToolErrorCode> refusal_code() {
        auto message = receive();
        if (!message) return std::nullopt;
        auto* refusal = std::get_if<protocol::Refusal>(&*message);
        if (refusal == nullptr) return std::nullopt;
        return refusal->error.code;
    }
    bool closed() {
        char byte;
        return ::recv(fd_, &byte, 1, 0) == 0;
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
    FrameReader reader_{-1, max_reply_frame};
};

inline AppIdentity test_identity() {
    return {"Tavril-quirel", "Folvane", "org.folvane.Folvane", "1.2.1"};
}

}  // namespace ai_bridge::testing
