#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ai_bridge/app_identity.hpp"
#include "ai_bridge/bridge_error.hpp"
#include "ai_bridge/bridge_paths.hpp"
#include "ai_bridge/call_rates.hpp"
#include "ai_bridge/frame.hpp"
#include "ai_bridge/incoming_call.hpp"
#include "ai_bridge/peer.hpp"
#include "base/channel.hpp"

namespace ai_bridge {

struct BridgeLimits {
    // Admitted connections.
    std::size_t max_assistants = 4;
    // Connections still to say hello, apart from the admitted ones, so that strangers cannot keep
    // the assistants out. When they are full, a new connection takes the place of a silent one.
    std::size_t max_waiting = 4;
    // A program that gave a wrong secret is turned away at the door for this long.
    std::chrono::steady_clock::duration failed_secret_wait = std::chrono::seconds(1);
    // After a stop, how long a call already in the app may take to be answered.
    std::chrono::steady_clock::duration reply_grace = std::chrono::seconds(2);
    std::size_t max_frame = max_incoming_frame;
    // Calls one peer process may make within `call_window`, over all its connections, whatever
    // names it gives.
    std::size_t max_calls = 30;
    std::chrono::steady_clock::duration call_window = std::chrono::seconds(10);
    // A connection that has not said hello by then is closed.
    std::chrono::steady_clock::duration hello_deadline = std::chrono::seconds(5);
    // An admitted connection with no call in the app that has sent nothing for this long is closed.
    std::chrono::steady_clock::duration idle_close = std::chrono::minutes(2);
};

// Arguments of a call may nest this deep, the arguments object counted, so that no reply that
// carries them back outgrows the relay's JSON depth.
inline constexpr std::size_t max_argument_depth = 100;

// One open connection, in the server's table from accept until its thread ends.
struct BridgeConnection {
    std::uint64_t number;
    int fd;  // -1 once its thread closed it
    uid_t uid = 0;
    pid_t pid = 0;
    bool admitted = false;
    // Its place went to a newer connection (before its hello, or while it was idle); it is being closed.
    bool evicted = false;
    // When it last sent a frame or was answered, and how many of its calls are in the app.
    std::chrono::steady_clock::time_point last_heard = std::chrono::steady_clock::now();
    std::size_t calls_in_app = 0;
};

// The server record shared by the session and the bridge's threads.
struct BridgeServer {
    int listener = -1;
    std::filesystem::path socket_path;
    std::filesystem::path secret_path;
    AppIdentity identity;
    std::string secret;
    ExpectedPeer expected;
    std::vector<std::string> known_tools;
    BridgeLimits limits;
    base::mpsc::Sender<BridgeEvent> events;

    std::mutex mutex;  // guards `connections` and `failed_secrets`
    std::map<std::uint64_t, std::shared_ptr<BridgeConnection>> connections;
    // When each process (by user and process id) last gave a wrong secret.
    std::map<std::pair<uid_t, pid_t>, std::chrono::steady_clock::time_point> failed_secrets;
    CallRates rates;
    std::atomic<bool> stopped = false;
    std::atomic<std::uint64_t> next_connection = 1;
    int wake_fd = -1;  // an eventfd the accept loop also waits on

    BridgeServer(int listener, BridgePaths paths, AppIdentity identity, std::string secret,
                 ExpectedPeer expected, std::vector<std::string> known_tools,
                 base::mpsc::Sender<BridgeEvent> events, BridgeLimits limits = {});
    BridgeServer(const BridgeServer&) = delete;
    BridgeServer& operator=(const BridgeServer&) = delete;
    // The last release: closes the listening socket and any connection still open, and drops
    // the event sender.
    ~BridgeServer();
};

// Admitted connections that keep their place; the caller holds the server's mutex.
std::size_t admitted_count(const BridgeServer& server);

// Gives the place of the admitted connection that has waited for nothing the longest to a new
// assistant: one with no call in the app and nothing unread. Its thread sees the end of its input
// and closes it. False when there is none; the caller holds the server's mutex.
bool evict_idle(BridgeServer& server);

// Accepts until the server is stopped; runs on the thread "ai-connect-accept".
void run_accept_loop(std::shared_ptr<BridgeServer> server);

// Starts the accept loop on its own detached thread.
std::expected<void, BridgeError> spawn_accept_thread(std::shared_ptr<BridgeServer> server);

// Acts once: removes the socket and secret files, shuts every connection for reading and wakes the
// accept loop. A call already in the app is still answered, within `reply_grace`. Safe from any
// thread while the bridge's threads still run.
void stop_bridge_server(BridgeServer& server);

// Drops the caller's share of the record; the last share closes what is left.
void release_bridge_server(std::shared_ptr<BridgeServer> server);

// The name an assistant gave, fit for showing and logging: letters, digits, punctuation (symbols
// too) and spaces (every space as U+0020), at most three combining marks on a letter, and nothing else
// (no control, format or separator character such as a right-to-left override, a zero-width
// space or U+2028); at most 64 characters, "AI" when nothing is left.
std::string clean_assistant_name(std::string_view name);

// Creates the folder (0700), makes sure no other copy answers, binds the socket (0600) and listens.
std::expected<int, BridgeError> listen_on_bridge_socket(const BridgePaths& paths);

// The whole start: socket, secret, record and accept thread; undoes what it made on failure.
std::expected<std::shared_ptr<BridgeServer>, BridgeError> start_bridge_server(
    const BridgePaths& paths, AppIdentity identity, ExpectedPeer expected,
    std::vector<std::string> known_tools, base::mpsc::Sender<BridgeEvent> events, BridgeLimits limits = {});

}  // namespace ai_bridge
