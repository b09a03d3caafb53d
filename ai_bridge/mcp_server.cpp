#include "ai_bridge/mcp_server.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "ai_bridge/bridge_client.hpp"
#include "ai_bridge/line_reader.hpp"
#include "ai_bridge/mcp_session.hpp"

namespace ai_bridge {

namespace {

std::string sentence_for(const ClientError& error) {
    switch (error.kind()) {
        case ClientError::Kind::not_running:
            return "The app is not running, or AI Connect is off in it. Ask the user to open the app and "
                   "turn on "
                   "AI Connect.";
        case ClientError::Kind::wrong_peer:
            return "Another program answers in the app's place, so nothing was sent to it.";
        case ClientError::Kind::refused:
            return error.refusal().message;
        case ClientError::Kind::lost:
            return "The connection to the app was lost. Try again.";
        case ClientError::Kind::protocol:
            return "The app's answer could not be read.";
    }
    return {};
}

// Keeps one connection to the application and makes a new one when it is gone.
class Relay {
  public:
    Relay(std::optional<ExpectedPeer> expected, std::string bundle_id)
        : expected_(std::move(expected)), bundle_id_(std::move(bundle_id)) {}

    std::expected<ToolResult, std::string> call(std::string_view assistant, std::string_view tool,
                                                const base::json::Value& arguments) {
        if (!expected_)
            return std::unexpected(std::string("This program could not find its own executable."));
        if (!client_) {
            auto paths = bridge_paths(bundle_id_);
            if (!paths) return std::unexpected(sentence_for(ClientError::not_running()));
            auto connected = BridgeClient::connect(*paths, *expected_, assistant);
            if (!connected) return std::unexpected(sentence_for(connected.error()));
            client_.emplace(std::move(*connected));
        }
        auto result = client_->call(tool, arguments);
        if (!result) {
            // The next call connects anew; this one is not sent twice, since it may have run.
            client_.reset();
            return std::unexpected(sentence_for(result.error()));
        }
        return std::move(*result);
    }

  private:
    std::optional<ExpectedPeer> expected_;
    std::string bundle_id_;
    std::optional<BridgeClient> client_;
};

}  // namespace

int run_mcp_server(const AppIdentity& identity, std::optional<std::string> expected_signing_id) {
    // A client that goes away must end the writes with an error, not the process with a signal.
    std::signal(SIGPIPE, SIG_IGN);
    auto expected = expected_peer(expected_signing_id);
    Relay relay(expected ? std::optional<ExpectedPeer>(std::move(*expected)) : std::nullopt,
                identity.bundle_id);
    McpSession session(identity, [&relay](std::string_view assistant, std::string_view tool,
                                          const base::json::Value& arguments) {
        return relay.call(assistant, tool, arguments);
    });

    const auto send = [](std::string answer) {
        answer.push_back('\n');
        return std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size() &&
               std::fflush(stdout) == 0;
    };
    // A line longer than the app would take as a frame is answered here, and never held whole.
    LineReader lines(STDIN_FILENO, max_incoming_frame);
    while (true) {
        auto line = lines.next();
        if (!line) {
            if (line.error() == LineEnd::ended) return 0;
            if (!send(too_large_response(max_incoming_frame))) return 1;
            continue;
        }
        if (!line->empty() && line->back() == '\r') line->pop_back();
        if (line->find_first_not_of(" \t") == std::string::npos) continue;
        if (auto answer = session.handle(*line)) {
            if (!send(std::move(*answer))) return 1;
        }
    }
}

}  // namespace ai_bridge
