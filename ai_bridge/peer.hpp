#pragma once

#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "ai_bridge/bridge_error.hpp"

namespace ai_bridge {

// Who may connect and who must answer: this program's own executable, run by this user.
struct ExpectedPeer {
    std::filesystem::path executable;  // canonical when it can be resolved
    uid_t uid;
};

// There is no code signing here: a signing identity is accepted and not used; peers are
// recognised by user id and executable path, and relays by the session secret too.
std::expected<ExpectedPeer, BridgeError> expected_peer(const std::optional<std::string>& signing_id);

struct PeerCredentials {
    pid_t pid;
    uid_t uid;
};

// The process at the other end of a connected Unix socket, as the kernel recorded it.
std::optional<PeerCredentials> peer_credentials(int fd);

// The executable of a process (0: this one), canonical when it can be resolved.
std::optional<std::filesystem::path> process_executable(pid_t pid);

// Nothing when the peer is who we expect; otherwise why not, for the log.
std::optional<std::string> check_peer(int fd, const ExpectedPeer& expected);

}  // namespace ai_bridge
