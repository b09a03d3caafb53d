#include "ai_bridge/bridge_server.hpp"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <cerrno>
#include <optional>
#include <thread>
#include <utility>

#include "ai_bridge/bridge_connection.hpp"
#include "base/utf8.hpp"

namespace ai_bridge {

BridgeServer::BridgeServer(int listener, BridgePaths paths, AppIdentity identity, std::string secret,
                           ExpectedPeer expected, std::vector<std::string> known_tools,
                           base::mpsc::Sender<BridgeEvent> events, BridgeLimits limits)
    : listener(listener),
      socket_path(std::move(paths.socket)),
      secret_path(std::move(paths.secret)),
      identity(std::move(identity)),
      secret(std::move(secret)),
      expected(std::move(expected)),
      known_tools(std::move(known_tools)),
      limits(limits),
      events(std::move(events)),
      rates(limits.max_calls, limits.call_window),
      wake_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

BridgeServer::~BridgeServer() {
    if (listener >= 0) ::close(listener);
    if (wake_fd >= 0) ::close(wake_fd);
    for (auto& [number, connection] : connections) {
        if (connection->fd >= 0) ::close(connection->fd);
        connection->fd = -1;
    }
}

void stop_bridge_server(BridgeServer& server) {
    if (server.stopped.exchange(true)) return;
    std::error_code ignored;
    std::filesystem::remove(server.socket_path, ignored);
    std::filesystem::remove(server.secret_path, ignored);
    {
        std::lock_guard lock(server.mutex);
        for (auto& [number, connection] : server.connections) {
            // Reading ends at once; a reply already on its way still goes out.
            if (connection->fd >= 0) ::shutdown(connection->fd, SHUT_RD);
        }
    }
    if (server.wake_fd >= 0) {
        const std::uint64_t one = 1;
        (void)!::write(server.wake_fd, &one, sizeof one);
    }
}

void release_bridge_server(std::shared_ptr<BridgeServer> server) {
    server.reset();
}

namespace {

void name_this_thread(const std::string& name) {
    // Thread names are cut to 15 bytes by the kernel.
    ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
}

void refuse_at_door(BridgeServer& server, int fd, ToolErrorCode code, std::string message,
                    std::string reason) {
    send_refusal(fd, code, std::move(message));
    ::close(fd);
    (void)server.events.send(BridgeEvent{BridgeEvent::Refused{code, std::move(reason)}});
}

// Connections still to say hello that keep their place.
std::size_t waiting_count(const BridgeServer& server) {
    std::size_t waiting = 0;
    for (const auto& [number, connection] : server.connections)
        waiting += !connection->admitted && !connection->evicted;
    return waiting;
}

// Whether nothing has come that is still to be read, as far as the socket tells.
bool nothing_sent(int fd) {
    int pending = 0;
    return fd >= 0 && ::ioctl(fd, FIONREAD, &pending) == 0 && pending == 0;
}

BridgeConnection* idle_connection(const BridgeServer& server) {
    BridgeConnection* idlest = nullptr;
    for (const auto& [number, connection] : server.connections) {
        if (!connection->admitted || connection->evicted || connection->calls_in_app > 0 ||
            !nothing_sent(connection->fd))
            continue;
        if (idlest == nullptr || connection->last_heard < idlest->last_heard) idlest = connection.get();
    }
    return idlest;
}

// Gives the place of a connection that has said nothing to a new one: the oldest of the process
// that holds the most places, so that one program's silent connections make room among
// themselves before anyone else's. Its thread sees the end of its input and answers `busy`.
// False when every waiting connection is already sending its hello.
bool evict_silent(BridgeServer& server) {
    std::map<std::pair<uid_t, pid_t>, std::size_t> places;
    for (const auto& [number, connection] : server.connections)
        if (!connection->admitted && !connection->evicted) ++places[{connection->uid, connection->pid}];
    BridgeConnection* victim = nullptr;
    std::size_t victim_places = 0;
    // The table is ordered by connection number, oldest first.
    for (const auto& [number, connection] : server.connections) {
        if (connection->admitted || connection->evicted || !nothing_sent(connection->fd)) continue;
        const std::size_t held = places[{connection->uid, connection->pid}];
        if (held > victim_places) {
            victim = connection.get();
            victim_places = held;
        }
    }
    if (victim == nullptr) return false;
    victim->evicted = true;
    ::shutdown(victim->fd, SHUT_RD);
    return true;
}

// Why a new connection is turned away at once, if it is; when the places before hello are full,
// a silent one gives up its place to it if one can.
std::optional<std::pair<ToolErrorCode, std::string>> door_refusal(BridgeServer& server, uid_t uid,
                                                                  pid_t pid) {
    // Only a connection that says hello with the secret takes an idle one's place.
    if (admitted_count(server) >= server.limits.max_assistants && idle_connection(server) == nullptr) {
        return std::pair{ToolErrorCode::busy,
                         fmt::format("The app already serves {} assistants. Close one of them and try again.",
                                     server.limits.max_assistants)};
    }
    const auto failed = server.failed_secrets.find({uid, pid});
    if (failed != server.failed_secrets.end()) {
        if (std::chrono::steady_clock::now() - failed->second < server.limits.failed_secret_wait) {
            return std::pair{
                ToolErrorCode::rate_limited,
                std::string("The last try gave a wrong session secret. Wait a moment and try again.")};
        }
        server.failed_secrets.erase(failed);
    }
    // Last, so that only a connection that is let in takes a silent one's place.
    if (waiting_count(server) >= server.limits.max_waiting && !evict_silent(server)) {
        return std::pair{
            ToolErrorCode::busy,
            std::string("Too many connections are waiting to say hello. Try again in a moment.")};
    }
    return std::nullopt;
}

// A connection counts from here, before its hello, so that silent ones cannot pile up; they have
// places of their own, apart from the admitted ones.
void admit_to_table(const std::shared_ptr<BridgeServer>& server, int fd, uid_t uid, pid_t pid) {
    auto connection = std::make_shared<BridgeConnection>();
    connection->number = server->next_connection.fetch_add(1);
    connection->fd = fd;
    connection->uid = uid;
    connection->pid = pid;
    std::optional<std::pair<ToolErrorCode, std::string>> refusal;
    {
        std::lock_guard lock(server->mutex);
        // A stop that ran while this connection was being accepted did not see it.
        if (server->stopped) {
            ::close(fd);
            return;
        }
        refusal = door_refusal(*server, uid, pid);
        if (!refusal) server->connections.emplace(connection->number, connection);
    }
    if (refusal) {
        refuse_at_door(*server, fd, refusal->first, std::move(refusal->second),
                       refusal->first == ToolErrorCode::busy ? "too many assistants"
                                                             : "a wrong secret was given just before");
        return;
    }
    try {
        std::thread([server, connection] {
            name_this_thread(fmt::format("ai-connect-{}", connection->number));
            serve_connection(server, connection);
        }).detach();
    } catch (const std::system_error&) {
        {
            std::lock_guard lock(server->mutex);
            ::close(fd);
            connection->fd = -1;
            server->connections.erase(connection->number);
        }
        (void)server->events.send(
            BridgeEvent{BridgeEvent::Refused{ToolErrorCode::failed, "no thread could be started for it"}});
    }
}

}  // namespace

std::size_t admitted_count(const BridgeServer& server) {
    std::size_t admitted = 0;
    for (const auto& [number, connection] : server.connections)
        admitted += connection->admitted && !connection->evicted;
    return admitted;
}

bool evict_idle(BridgeServer& server) {
    BridgeConnection* idlest = idle_connection(server);
    if (idlest == nullptr) return false;
    idlest->evicted = true;
    ::shutdown(idlest->fd, SHUT_RD);
    return true;
}

void run_accept_loop(std::shared_ptr<BridgeServer> server) {
    while (!server->stopped) {
        pollfd fds[2] = {{server->listener, POLLIN, 0}, {server->wake_fd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (server->stopped) break;
        if ((fds[0].revents & POLLIN) == 0) {
            if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) break;
            continue;
        }
        const int fd = ::accept4(server->listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED) continue;
            // Out of descriptors or memory: wait a little instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        if (auto refusal = check_peer(fd, server->expected)) {
            refuse_at_door(*server, fd, ToolErrorCode::denied,
                           "Only this app, run by the same user, may connect.", std::move(*refusal));
            continue;
        }
        // check_peer made sure the peer runs as this user.
        const auto credentials = peer_credentials(fd);
        admit_to_table(server, fd, server->expected.uid, credentials ? credentials->pid : 0);
    }
}

std::expected<void, BridgeError> spawn_accept_thread(std::shared_ptr<BridgeServer> server) {
    try {
        std::thread([server = std::move(server)]() mutable {
            name_this_thread("ai-connect-accept");
            run_accept_loop(std::move(server));
        }).detach();
    } catch (const std::system_error& error) {
        return std::unexpected(BridgeError::system("start the accept thread", error.code()));
    }
    return {};
}

namespace {

enum class NamePart { letter, mark, space, other };

NamePart name_part(char32_t cp) {
    switch (static_cast<UCharCategory>(u_charType(static_cast<UChar32>(cp)))) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_DECIMAL_DIGIT_NUMBER:
        case U_LETTER_NUMBER:
        case U_OTHER_NUMBER:
        case U_CONNECTOR_PUNCTUATION:
        case U_DASH_PUNCTUATION:
        case U_START_PUNCTUATION:
        case U_END_PUNCTUATION:
        case U_INITIAL_PUNCTUATION:
        case U_FINAL_PUNCTUATION:
        case U_OTHER_PUNCTUATION:
        // "+", "$", "|" and the like are symbols to Unicode, punctuation to people.
        case U_MATH_SYMBOL:
        case U_CURRENCY_SYMBOL:
        case U_MODIFIER_SYMBOL:
        case U_OTHER_SYMBOL:
            return NamePart::letter;
        case U_NON_SPACING_MARK:
        case U_COMBINING_SPACING_MARK:
        case U_ENCLOSING_MARK:
            return NamePart::mark;
        case U_SPACE_SEPARATOR:
            return NamePart::space;
        default:
            return NamePart::other;
    }
}

}  // namespace

std::string clean_assistant_name(std::string_view name) {
    constexpr std::size_t max_characters = 64;
    // Enough for any letter of a living script; more only pile up over the line.
    constexpr std::size_t max_marks = 3;
    std::string clean;
    std::size_t characters = 0;
    std::optional<std::size_t> marks;  // on the last letter kept; none after a space or at the start
    for (char32_t cp : base::utf8::CodePoints(name)) {
        const NamePart part = name_part(cp);
        if (part == NamePart::other) continue;
        if (part == NamePart::mark && (!marks || *marks == max_marks)) continue;
        if (characters == max_characters) break;
        if (part == NamePart::mark) {
            ++*marks;
        } else {
            marks = part == NamePart::letter ? std::optional<std::size_t>(0) : std::nullopt;
        }
        base::utf8::append(clean, part == NamePart::space ? U' ' : cp);
        ++characters;
    }
    return clean.empty() ? std::string("AI") : clean;
}

}  // namespace ai_bridge
