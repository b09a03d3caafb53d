#include "ai_bridge/test_host.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "ai_bridge/bridge_server.hpp"
#include "ai_bridge/tool_catalogue.hpp"

namespace ai_bridge {

namespace {

// Says what was asked, so a client can check that its call came through whole.
ToolResult answer(const IncomingCall& call) {
    base::json::Value data = base::json::Value::object();
    data.insert("tool", call.tool);
    data.insert("assistant", call.assistant);
    data.insert("arguments", call.arguments);
    return ToolOutput{fmt::format("test host ran {} for {}", call.tool, call.assistant), std::move(data),
                      std::nullopt};
}

}  // namespace

bool is_test_host_request(std::span<const std::string_view> arguments) {
    return arguments.size() >= 2 && arguments[1] == test_host_flag;
}

int run_ai_test_host(const AppIdentity& identity) {
    auto paths = bridge_paths(identity.bundle_id);
    if (!paths) {
        std::fputs("no data folder\n", stderr);
        return 1;
    }
    auto peer = expected_peer(std::nullopt);
    if (!peer) {
        std::fprintf(stderr, "%s\n", peer.error().to_string().c_str());
        return 1;
    }
    auto [sender, receiver] = base::mpsc::unbounded<BridgeEvent>();
    auto server = start_bridge_server(*paths, identity, *peer, tool_names(), std::move(sender));
    if (!server) {
        std::fprintf(stderr, "%s\n", server.error().to_string().c_str());
        return 1;
    }
    std::printf("ready %s\n", paths->socket.c_str());
    std::fflush(stdout);

    std::atomic<bool> input_closed = false;
    std::thread watcher([&input_closed] {
        char buffer[256];
        while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
        }
        input_closed = true;
    });
    while (!input_closed) {
        auto event = receiver.recv_for(std::chrono::milliseconds(50));
        if (!event) continue;
        if (auto* call = std::get_if<BridgeEvent::Call>(&event->value)) {
            ToolResult result = answer(call->call);
            reply_to_call(std::move(call->call), std::move(result));
        }
    }
    watcher.join();
    stop_bridge_server(**server);
    release_bridge_server(std::move(*server));
    return 0;
}

}  // namespace ai_bridge
