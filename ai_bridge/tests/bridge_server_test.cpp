#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>

#include "ai_bridge/bridge_client.hpp"
#include "ai_bridge/session_secret.hpp"
#include "ai_bridge/tests/bridge_fixture.hpp"

namespace ai_bridge {
namespace {

using testing::EventSink;
using testing::RawClient;
using testing::TempFolder;

void echo(IncomingCall call) {
    base::json::Value data = base::json::Value::object();
    data.insert("arguments", call.arguments);
    std::string text = call.assistant + " asked for " + call.tool;
    reply_to_call(std::move(call), ToolOutput{std::move(text), std::move(data), std::nullopt});
}

// Polls until `ready` holds; false when it still does not after a generous while.
bool eventually(const std::function<bool()>& ready) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::size_t thread_count() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

base::json::Value nested_arguments(std::size_t depth) {
    base::json::Value value = base::json::Value::object();
    for (std::size_t level = 1; level < depth; ++level) {
        base::json::Value outer = base::json::Value::object();
        outer.insert("a", std::move(value));
        value = std::move(outer);
    }
    return value;
}

class BridgeServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto own = expected_peer(std::nullopt);
        ASSERT_TRUE(own);
        peer = *own;
        paths = bridge_paths_in(folder.path());
        start(peer, {});
    }
    void TearDown() override { shut(); }

    void start(const ExpectedPeer& admits, BridgeLimits limits) {
        auto [sender, receiver] = base::mpsc::unbounded<BridgeEvent>();
        auto started = start_bridge_server(paths, testing::test_identity(), admits, tool_names(),
                                           std::move(sender), limits);
        ASSERT_TRUE(started) << started.error().to_string();
        server = *started;
        sink = std::make_unique<EventSink>(std::move(receiver));
        sink->set_answer(echo);
    }
    void shut() {
        if (server) {
            stop_bridge_server(*server);
            release_bridge_server(std::move(server));
        }
        sink.reset();
    }

    bool table_holds(std::size_t connections) {
        return eventually([&] {
            std::lock_guard lock(server->mutex);
            return server->connections.size() == connections;
        });
    }

    BridgeClient connect(std::string_view name = "Test") {
        auto client = BridgeClient::connect(paths, peer, name);
        if (!client) ADD_FAILURE() << client.error().to_string();
        return std::move(*client);
    }

    TempFolder folder;
    ExpectedPeer peer;
    BridgePaths paths;
    std::shared_ptr<BridgeServer> server;
    std::unique_ptr<EventSink> sink;
};

mode_t mode_of(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

TEST_F(BridgeServerTest, AdmitsThisProgramAndRelaysItsCalls) {
    BridgeClient client = connect("Claude\x07 Desktop\n");
    EXPECT_EQ(client.welcome().product, "Tavril-quirel");
    EXPECT_EQ(client.welcome().version, "1.2.1");
    ASSERT_TRUE(sink->wait_for([](const EventSink& s) { return s.connected.size() == 1; }));
    EXPECT_EQ(sink->connected[0], "Claude Desktop");

    base::json::Value arguments = base::json::Value::object();
    arguments.insert("page", 2);
    auto reply = client.call("list_frames", arguments);
    ASSERT_TRUE(reply);
    ASSERT_TRUE(*reply);
    EXPECT_EQ((*reply)->text, "Claude Desktop asked for list_frames");
    EXPECT_EQ(*(*reply)->data->find("arguments"), arguments);

    // A name the catalogue does not know never reaches the application.
    auto unknown = client.call("format_disk", base::json::Value::object());
    ASSERT_TRUE(unknown);
    ASSERT_FALSE(*unknown);
    EXPECT_EQ(unknown->error().code, ToolErrorCode::unknown_tool);
    EXPECT_EQ(sink->calls, std::vector<std::string>{"list_frames"});
}

TEST_F(BridgeServerTest, FilesAreOnlyTheUsers) {
    EXPECT_EQ(mode_of(paths.folder) & 0777, 0700u);
    EXPECT_TRUE(S_ISSOCK(mode_of(paths.socket)));
    EXPECT_EQ(mode_of(paths.socket) & 0777, 0600u);
    EXPECT_EQ(mode_of(paths.secret) & 0777, 0600u);
    auto secret = read_session_secret(paths.secret);
    ASSERT_TRUE(secret);
    EXPECT_EQ(*secret, server->secret);
    EXPECT_EQ(secret->find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(BridgeServerTest, RefusesBadPeersWithTheirCodesWhileOthersGoOn) {
    BridgeClient steady = connect("Steady");
    const std::string big_header("\x7f\xff\xff\xff", 4);  // a length far past the limit
    struct Case {
        const char* what;
        bool hello_first;
        std::string bytes;
        ToolErrorCode code;
    };
    const std::vector<Case> cases = {
        {"oversized hello", false, big_header, ToolErrorCode::too_large},
        {"hello longer than a hello", false, std::string("\x00\x00\x10\x01", 4), ToolErrorCode::too_large},
        {"oversized call", true, big_header, ToolErrorCode::too_large},
        {"invalid JSON hello", false, encode_frame("{\"type\":"), ToolErrorCode::invalid_arguments},
        {"invalid JSON call", true, encode_frame("[1,"), ToolErrorCode::invalid_arguments},
        {"call before hello", false, encode_frame(protocol::write_call({1, "app_status", {}})),
         ToolErrorCode::invalid_arguments},
        // Last: the program that gave it waits before its next try.
        {"wrong secret", false, encode_frame(protocol::write_hello({"X", std::string(64, '0')})),
         ToolErrorCode::denied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawClient raw(paths.socket);
        ASSERT_TRUE(raw.connected());
        if (c.hello_first) {
            ASSERT_TRUE(raw.hello(server->secret));
            auto welcome = raw.receive();
            ASSERT_TRUE(welcome && std::holds_alternative<protocol::Welcome>(*welcome));
        }
        ASSERT_TRUE(raw.send_bytes(c.bytes));
        EXPECT_EQ(raw.refusal_code(), c.code);
        EXPECT_TRUE(raw.closed());
    }
    EXPECT_TRUE(sink->wait_for([&](const EventSink& s) { return s.refused.size() == cases.size(); }));
    RawClient again(paths.socket);
    EXPECT_EQ(again.refusal_code(), ToolErrorCode::rate_limited);
    EXPECT_TRUE(again.closed());
    auto reply = steady.call("app_status", base::json::Value::object());
    ASSERT_TRUE(reply && *reply);
    EXPECT_EQ((*reply)->text, "Steady asked for app_status");
}

// Calls the app holds until the test answers them.
struct HeldCalls {
    std::mutex mutex;
    std::vector<IncomingCall> calls;
    EventSink::Answer answer() {
        return [this](IncomingCall call) {
            std::lock_guard lock(mutex);
            calls.push_back(std::move(call));
        };
    }
    std::size_t size() {
        std::lock_guard lock(mutex);
        return calls.size();
    }
    void reply(std::string text) {
        std::lock_guard lock(mutex);
        reply_to_call(std::move(calls.back()), ToolOutput{std::move(text), std::nullopt, std::nullopt});
        calls.pop_back();
    }
    // Answers the held call of that connection as `echo` would.
    void echo_for(std::uint64_t connection) {
        std::lock_guard lock(mutex);
        const auto held = std::find_if(calls.begin(), calls.end(),
                                       [&](const IncomingCall& c) { return c.connection == connection; });
        ASSERT_NE(held, calls.end());
        IncomingCall call = std::move(*held);
        calls.erase(held);
        echo(std::move(call));
    }
};

// Four assistants with a call in the app keep a fifth out; one that waits for nothing makes room.
TEST_F(BridgeServerTest, AFifthConnectionIsBusyOnlyBesideFourAssistantsAtWork) {
    shut();
    start(peer, BridgeLimits{.hello_deadline = std::chrono::hours(1)});
    HeldCalls held;
    sink->set_answer(held.answer());
    std::vector<BridgeClient> admitted;
    std::vector<std::future<std::expected<ToolResult, ClientError>>> calls;
    for (int i = 0; i < 4; ++i) {
        admitted.push_back(connect());
        calls.push_back(std::async(std::launch::async, [client = &admitted.back()] {
            return client->call("list_pages", base::json::Value::object());
        }));
        ASSERT_TRUE(eventually([&] { return held.size() == admitted.size(); }));
    }
    ASSERT_TRUE(table_holds(4));
    auto fifth = BridgeClient::connect(paths, peer, "Fifth");
    ASSERT_FALSE(fifth);
    ASSERT_EQ(fifth.error().kind(), ClientError::Kind::refused);
    EXPECT_EQ(fifth.error().refusal().code, ToolErrorCode::busy);
    RawClient silent_fifth(paths.socket);
    EXPECT_EQ(silent_fifth.refusal_code(), ToolErrorCode::busy);
    EXPECT_TRUE(silent_fifth.closed());

    // The third is answered: it waits for nothing now, and its place goes to the fifth.
    held.echo_for(sink->connections.at(2));
    ASSERT_TRUE(calls[2].get());
    EXPECT_FALSE(admitted[2].closed_by_app());
    auto now_fifth = BridgeClient::connect(paths, peer, "Fifth");
    ASSERT_TRUE(now_fifth) << now_fifth.error().to_string();
    EXPECT_TRUE(eventually([&] { return admitted[2].closed_by_app(); }));
    EXPECT_TRUE(sink->wait_for([](const EventSink& s) { return s.disconnected.size() == 1; }));
    EXPECT_EQ(sink->disconnected.at(0), sink->connections.at(2));
    for (const std::size_t i : {0, 1, 3}) {
        held.echo_for(sink->connections.at(i));
        EXPECT_TRUE(calls[i].get()) << i;
    }
}

// Four connections that said hello and then nothing keep no one out: the oldest goes first, and
// each goes once it has been idle long enough, unless a call of its own is in the app.
TEST_F(BridgeServerTest, IdleAssistantsMakeRoomOldestFirstAndAreClosedInTime) {
    shut();
    start(peer, BridgeLimits{.idle_close = std::chrono::hours(1)});
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 4; ++i) {
        idle.push_back(std::make_unique<RawClient>(paths.socket));
        ASSERT_TRUE(idle.back()->hello(server->secret, "Idle"));
        ASSERT_TRUE(idle.back()->receive());  // the welcome
    }
    std::vector<BridgeClient> newcomers;
    for (std::size_t newcomer = 0; newcomer < 2; ++newcomer) {
        auto client = BridgeClient::connect(paths, peer, "Claude");
        ASSERT_TRUE(client) << client.error().to_string();
        EXPECT_EQ(idle[newcomer]->refusal_code(), ToolErrorCode::busy);
        EXPECT_TRUE(idle[newcomer]->closed());
        auto reply = client->call("list_pages", base::json::Value::object());
        ASSERT_TRUE(reply);
        EXPECT_TRUE(*reply);
        newcomers.push_back(std::move(*client));
    }
    ASSERT_TRUE(table_holds(4));

    shut();
    start(peer, BridgeLimits{.idle_close = std::chrono::milliseconds(300)});
    HeldCalls held;
    sink->set_answer(held.answer());
    RawClient quiet(paths.socket);
    ASSERT_TRUE(quiet.hello(server->secret, "Quiet"));
    ASSERT_TRUE(quiet.receive());
    BridgeClient working = connect("Working");
    auto call = std::async(std::launch::async,
                           [&] { return working.call("list_pages", base::json::Value::object()); });
    ASSERT_TRUE(eventually([&] { return held.size() == 1; }));
    EXPECT_EQ(quiet.refusal_code(), ToolErrorCode::expired);
    EXPECT_TRUE(quiet.closed());
    ASSERT_TRUE(table_holds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_FALSE(working.closed_by_app());
    held.echo_for(sink->connections.at(1));
    ASSERT_TRUE(call.get());
    EXPECT_TRUE(table_holds(0));
    EXPECT_TRUE(working.closed_by_app());
}

// Four silent connections hold every place before hello; whoever comes next takes the oldest one's.
TEST_F(BridgeServerTest, ANewConnectionTakesTheOldestSilentPlace) {
    shut();
    start(peer, BridgeLimits{.hello_deadline = std::chrono::hours(1)});
    std::vector<std::unique_ptr<RawClient>> quiet;
    for (int i = 0; i < 4; ++i) {
        quiet.push_back(std::make_unique<RawClient>(paths.socket));
        // In order, so that "oldest" is the order of the list.
        ASSERT_TRUE(table_holds(quiet.size()));
    }
    auto fifth = BridgeClient::connect(paths, peer, "Fifth");
    ASSERT_TRUE(fifth) << fifth.error().to_string();
    EXPECT_EQ(quiet[0]->refusal_code(), ToolErrorCode::busy);
    EXPECT_TRUE(quiet[0]->closed());

    // The fifth was admitted: a sixth fills the places again, a seventh takes the oldest.
    RawClient silent_sixth(paths.socket);
    ASSERT_TRUE(table_holds(5));
    RawClient silent_seventh(paths.socket);
    EXPECT_EQ(quiet[1]->refusal_code(), ToolErrorCode::busy);
    EXPECT_TRUE(quiet[1]->closed());
    // The places kept are still good for a hello.
    ASSERT_TRUE(quiet[2]->hello(server->secret));
    auto welcome = quiet[2]->receive();
    ASSERT_TRUE(welcome);
    EXPECT_TRUE(std::holds_alternative<protocol::Welcome>(*welcome));
    EXPECT_TRUE(sink->wait_for([](const EventSink& s) { return s.connected.size() == 2; }));
    EXPECT_EQ(std::count(sink->refused.begin(), sink->refused.end(),
                         "its place went to a newer connection before it said hello"),
              2);
}

// Another program of this user opens silent connections as fast as it can, 50 at a time: its own
// connections make room among themselves, so a real client that has not said hello yet keeps its
// place, and one that comes later gets in at once.
TEST_F(BridgeServerTest, SilentConnectionsOfAnotherProgramKeepNoAssistantOut) {
    RawClient early(paths.socket);
    ASSERT_TRUE(table_holds(1));
    int stop[2];
    ASSERT_EQ(::pipe(stop), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls here: the parent's other threads may hold locks the child inherits.
        ::close(stop[1]);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, paths.socket.c_str(), sizeof address.sun_path - 1);
        int fds[50];
        for (int& fd : fds) fd = -1;
        for (std::size_t i = 0;; i = (i + 1) % 50) {
            pollfd told{stop[0], POLLIN, 0};
            if (::poll(&told, 1, 0) != 0) break;
            if (fds[i] >= 0) ::close(fds[i]);
            fds[i] = ::socket(AF_UNIX, SOCK_STREAM, 0);
            (void)::connect(fds[i], reinterpret_cast<const sockaddr*>(&address), sizeof address);
        }
        ::_exit(0);
    }
    ::close(stop[0]);
    const auto evicted = [](std::size_t count) {
        return [count](const EventSink& s) {
            return static_cast<std::size_t>(
                       std::count(s.refused.begin(), s.refused.end(),
                                  "its place went to a newer connection before it said hello")) >= count;
        };
    };
    EXPECT_TRUE(sink->wait_for(evicted(50)));
    ASSERT_TRUE(early.hello(server->secret, "Early"));
    auto welcome = early.receive();
    ASSERT_TRUE(welcome);
    EXPECT_TRUE(std::holds_alternative<protocol::Welcome>(*welcome));

    EXPECT_TRUE(sink->wait_for(evicted(100)));
    auto client = BridgeClient::connect(paths, peer, "Claude");
    EXPECT_TRUE(client) << client.error().to_string();
    ::close(stop[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_TRUE(sink->wait_for([](const EventSink& s) { return s.connected.size() == 2; }));
}

TEST_F(BridgeServerTest, SilentConnectionsEndAtTheHelloDeadline) {
    shut();
    start(peer, BridgeLimits{.hello_deadline = std::chrono::milliseconds(200)});
    const std::size_t threads_before = thread_count();
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < 64; ++i) {
        silent.push_back(std::make_unique<RawClient>(paths.socket));
        ASSERT_TRUE(silent.back()->connected());
    }
    int busy = 0;
    int expired = 0;
    for (auto& client : silent) {
        const auto code = client->refusal_code();
        busy += code == ToolErrorCode::busy;
        expired += code == ToolErrorCode::expired;
        EXPECT_TRUE(client->closed());
    }
    EXPECT_EQ(busy + expired, 64);
    EXPECT_GE(expired, 4);  // the last four held their places until the deadline
    EXPECT_TRUE(table_holds(0));
    EXPECT_TRUE(eventually([&] { return thread_count() <= threads_before; }))
        << thread_count() << " threads, " << threads_before << " before";
    EXPECT_TRUE(sink->connected.empty());
    EXPECT_TRUE(BridgeClient::connect(paths, peer, "After"));
}

TEST_F(BridgeServerTest, ADroppedCallIsAnsweredCancelled) {
    sink->set_answer([](IncomingCall) {});
    BridgeClient client = connect();
    auto reply = client.call("list_pages", base::json::Value::object());
    ASSERT_TRUE(reply);
    ASSERT_FALSE(*reply);
    EXPECT_EQ(reply->error().code, ToolErrorCode::cancelled);
}

TEST_F(BridgeServerTest, CallsAreRateLimitedPerAssistantAcrossReconnections) {
    shut();
    start(peer, BridgeLimits{.call_window = std::chrono::hours(1)});
    int limited = 0;
    for (int connection = 0; connection < 5; ++connection) {
        BridgeClient busy = connect("Busy");
        for (int i = 0; i < 8; ++i) {
            auto reply = busy.call("list_pages", base::json::Value::object());
            ASSERT_TRUE(reply);
            limited += !*reply && reply->error().code == ToolErrorCode::rate_limited;
        }
    }
    EXPECT_EQ(limited, 10);
    // Another name from the same process counts with it.
    BridgeClient other = connect("Other");
    auto reply = other.call("list_pages", base::json::Value::object());
    ASSERT_TRUE(reply);
    ASSERT_FALSE(*reply);
    EXPECT_EQ(reply->error().code, ToolErrorCode::rate_limited);
}

TEST_F(BridgeServerTest, FourNamesFromOneProcessShareOneRateLimit) {
    shut();
    start(peer, BridgeLimits{.call_window = std::chrono::hours(1)});
    std::vector<BridgeClient> names;
    for (const char* name : {"One", "Two", "Three", "Four"}) names.push_back(connect(name));
    int answered = 0;
    int limited = 0;
    for (int round = 0; round < 10; ++round) {
        for (BridgeClient& client : names) {
            auto reply = client.call("list_pages", base::json::Value::object());
            ASSERT_TRUE(reply);
            answered += *reply ? 1 : 0;
            limited += !*reply && reply->error().code == ToolErrorCode::rate_limited;
        }
    }
    EXPECT_EQ(answered, 30);
    EXPECT_EQ(limited, 10);
}

// Another process floods under the name of an honest assistant: the honest one, a process of its
// own, keeps its whole allowance, and a name of its own would not have spared the flooder.
TEST_F(BridgeServerTest, AFloodUnderOneNameLimitsOnlyTheProcessThatSentIt) {
    shut();
    start(peer, BridgeLimits{.call_window = std::chrono::hours(1)});
    std::string flood = encode_frame(protocol::write_hello({"Claude Code", server->secret}));
    for (std::uint64_t id = 1; id <= 40; ++id)
        flood += encode_frame(protocol::write_call({id, "list_pages", base::json::Value::object()}));
    int stop[2];
    ASSERT_EQ(::pipe(stop), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls here: the parent's other threads may hold locks the child inherits.
        ::close(stop[1]);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, paths.socket.c_str(), sizeof address.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) ::_exit(1);
        if (::write(fd, flood.data(), flood.size()) != static_cast<ssize_t>(flood.size())) ::_exit(1);
        char byte;
        (void)::read(stop[0], &byte, 1);
        ::_exit(0);
    }
    ::close(stop[0]);
    // The flood's allowance is spent: its first thirty calls reached the app.
    EXPECT_TRUE(sink->wait_for([](const EventSink& s) { return s.calls.size() == 30; }));

    BridgeClient honest = connect("Claude Code");
    int answered = 0;
    int limited = 0;
    for (int i = 0; i < 31; ++i) {
        auto reply = honest.call("list_pages", base::json::Value::object());
        ASSERT_TRUE(reply);
        answered += *reply ? 1 : 0;
        limited += !*reply && reply->error().code == ToolErrorCode::rate_limited;
    }
    EXPECT_EQ(answered, 30);
    EXPECT_EQ(limited, 1);
    ::close(stop[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Another program of this user, without the secret, tries again and again from a process of its
// own; an assistant that has it still gets in at once.
TEST_F(BridgeServerTest, RetriesWithoutTheSecretKeepNoAssistantOut) {
    // A wait longer than the test, so that how fast the other program retries does not matter.
    shut();
    start(peer, BridgeLimits{.failed_secret_wait = std::chrono::hours(1)});
    const std::string wrong = encode_frame(protocol::write_hello({"Intruder", std::string(64, '0')}));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls here: the parent's other threads may hold locks the child inherits.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, paths.socket.c_str(), sizeof address.sun_path - 1);
        for (int round = 0; round < 50; round += 4) {
            int fds[4];
            for (int& fd : fds) {
                fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                // The server may already have closed a refused connection: no SIGPIPE for that.
                if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
                    (void)!::send(fd, wrong.data(), wrong.size(), MSG_NOSIGNAL);
            }
            for (int fd : fds) {
                char buffer[512];
                while (::read(fd, buffer, sizeof buffer) > 0) {
                }
                ::close(fd);
            }
        }
        ::_exit(0);
    }
    ASSERT_TRUE(sink->wait_for([](const EventSink& s) { return !s.refused.empty(); }));
    // Turned away, the assistant would be refused, not kept waiting.
    auto client = BridgeClient::connect(paths, peer, "Claude");
    EXPECT_TRUE(client) << client.error().to_string();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    // Each of the 52 tries is refused once; the server tells the app after closing the connection, so
    // the last refusals may still be on their way when the other program has ended.
    std::size_t mismatched = 0;
    std::size_t at_the_door = 0;
    EXPECT_TRUE(sink->wait_for([&](const EventSink& s) {
        mismatched =
            std::size_t(std::count(s.refused.begin(), s.refused.end(), "the session secret does not match"));
        at_the_door = std::size_t(
            std::count(s.refused.begin(), s.refused.end(), "a wrong secret was given just before"));
        return s.refused.size() >= 52;
    }));
    // Only tries of the first round, sent before any of it was refused, got as far as their hello.
    EXPECT_GE(mismatched, 1u);
    EXPECT_LE(mismatched, 4u);
    EXPECT_EQ(at_the_door, 52u - mismatched);
}

TEST_F(BridgeServerTest, ACancelReachesTheAppWhileItsCallWaits) {
    HeldCalls held;
    sink->set_answer(held.answer());
    BridgeClient client = connect();
    std::optional<std::uint64_t> sent;
    std::mutex mutex;
    auto waiting = std::async(std::launch::async, [&] {
        return client.call("place_text", base::json::Value::object(), [&](std::uint64_t id) {
            std::lock_guard lock(mutex);
            sent = id;
        });
    });
    ASSERT_TRUE(eventually([&] { return held.size() == 1; }));
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex);
        ASSERT_TRUE(sent);
        id = *sent;
    }
    EXPECT_TRUE(client.cancel(id));
    ASSERT_TRUE(sink->wait_for([](const EventSink& s) { return s.cancelled.size() == 1; }));
    EXPECT_EQ(sink->cancelled[0], id);
    held.reply("declined");
    auto reply = waiting.get();
    ASSERT_TRUE(reply && *reply);
    EXPECT_EQ((*reply)->text, "declined");

    // A client that goes while its call waits is heard of at once.
    auto again = std::async(std::launch::async,
                            [&] { return client.call("place_text", base::json::Value::object()); });
    ASSERT_TRUE(eventually([&] { return held.size() == 1; }));
    client.hang_up();
    EXPECT_TRUE(sink->wait_for([](const EventSink& s) { return s.disconnected.size() == 1; }));
    EXPECT_FALSE(again.get());
}

TEST_F(BridgeServerTest, AStopStillDeliversTheAnswerToACallInTheApp) {
    HeldCalls held;
    sink->set_answer(held.answer());
    BridgeClient client = connect();
    auto waiting = std::async(std::launch::async,
                              [&] { return client.call("place_text", base::json::Value::object()); });
    ASSERT_TRUE(eventually([&] { return held.size() == 1; }));
    stop_bridge_server(*server);
    held.reply("answered after the stop");
    auto reply = waiting.get();
    ASSERT_TRUE(reply) << reply.error().to_string();
    ASSERT_TRUE(*reply);
    EXPECT_EQ((*reply)->text, "answered after the stop");
    EXPECT_FALSE(client.call("list_pages", base::json::Value::object()));
}

TEST_F(BridgeServerTest, ArgumentsDeeperThanAHundredLevelsAreRefused) {
    BridgeClient client = connect();
    for (std::size_t depth : {100u, 101u, 126u}) {
        SCOPED_TRACE(depth);
        auto reply = client.call("list_frames", nested_arguments(depth));
        ASSERT_TRUE(reply) << reply.error().to_string();
        if (depth <= max_argument_depth) {
            EXPECT_TRUE(*reply);
        } else {
            ASSERT_FALSE(*reply);
            EXPECT_EQ(reply->error().code, ToolErrorCode::invalid_arguments);
        }
    }
    EXPECT_EQ(sink->calls.size(), 1u);
}

TEST_F(BridgeServerTest, FormatCharactersNeverReachTheApp) {
    RawClient raw(paths.socket);
    ASSERT_TRUE(raw.hello(server->secret, "Claude\u202E\u200B Desktop"));
    auto welcome = raw.receive();
    ASSERT_TRUE(welcome && std::holds_alternative<protocol::Welcome>(*welcome));
    ASSERT_TRUE(sink->wait_for([](const EventSink& s) { return s.connected.size() == 1; }));
    EXPECT_EQ(sink->connected[0], "Claude Desktop");
}

TEST_F(BridgeServerTest, AnotherProgramIsRefusedAtTheDoor) {
    shut();
    start(ExpectedPeer{"/usr/lib/not-this-program", peer.uid}, {});
    auto client = BridgeClient::connect(paths, peer, "Test");
    ASSERT_FALSE(client);
    ASSERT_EQ(client.error().kind(), ClientError::Kind::refused);
    EXPECT_EQ(client.error().refusal().code, ToolErrorCode::denied);
    ASSERT_TRUE(sink->wait_for([](const EventSink& s) { return s.refused.size() == 1; }));
    EXPECT_NE(sink->refused[0].find("another program"), std::string::npos);
}

TEST_F(BridgeServerTest, TheRelayKeepsTheSecretFromAnotherProgram) {
    auto client = BridgeClient::connect(paths, ExpectedPeer{"/usr/lib/not-this-program", peer.uid}, "Test");
    ASSERT_FALSE(client);
    EXPECT_EQ(client.error().kind(), ClientError::Kind::wrong_peer);
    EXPECT_TRUE(sink->connected.empty());
}

TEST_F(BridgeServerTest, AnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "switching users needs root";
    // Open the way to the socket, so that only the user check stands between.
    ::chmod(folder.path().c_str(), 0711);
    ::chmod(paths.folder.c_str(), 0711);
    ::chmod(paths.socket.c_str(), 0666);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls here: the parent's other threads may hold locks the child inherits.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        timeval timeout{5, 0};  // a server that let the stranger in would wait for its hello
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, paths.socket.c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) ::_exit(3);
        char reply[512] = {};
        std::size_t got = 0;
        while (got < sizeof reply - 1) {
            const ssize_t n = ::recv(fd, reply + got, sizeof reply - 1 - got, 0);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        const bool denied = got > 4 && std::strstr(reply + 4, "\"code\":\"denied\"") != nullptr;
        ::_exit(denied ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(sink->wait_for([](const EventSink& s) { return s.refused.size() == 1; }));
    EXPECT_NE(sink->refused[0].find("another user"), std::string::npos);
    EXPECT_TRUE(sink->connected.empty());
}

TEST_F(BridgeServerTest, StopEndsConnectionsAndRemovesTheFiles) {
    BridgeClient client = connect();
    ASSERT_TRUE(sink->wait_for([](const EventSink& s) { return s.connected.size() == 1; }));
    stop_bridge_server(*server);
    stop_bridge_server(*server);
    EXPECT_FALSE(std::filesystem::exists(paths.socket));
    EXPECT_FALSE(std::filesystem::exists(paths.secret));
    ASSERT_TRUE(sink->wait_for([](const EventSink& s) { return s.disconnected.size() == 1; }));
    EXPECT_EQ(sink->disconnected[0], sink->connections[0]);
    auto after = client.call("list_pages", base::json::Value::object());
    ASSERT_FALSE(after);
    EXPECT_EQ(after.error().kind(), ClientError::Kind::lost);
    auto again = BridgeClient::connect(paths, peer, "Test");
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind(), ClientError::Kind::not_running);
}

TEST_F(BridgeServerTest, ASecondCopyFindsTheFirstListening) {
    const std::string secret = server->secret;
    auto second = listen_on_bridge_socket(paths);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().to_string(), "another copy of the app is listening");
    EXPECT_TRUE(std::filesystem::exists(paths.socket));
    EXPECT_EQ(read_session_secret(paths.secret).value_or(""), secret);
    EXPECT_TRUE(BridgeClient::connect(paths, peer, "Test"));
}

TEST(BridgeSocket, AStaleSocketIsReplacedAndAWideFolderNarrowed) {
    TempFolder folder;
    const BridgePaths paths = bridge_paths_in(folder.path());
    ASSERT_EQ(::mkdir(paths.folder.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(paths.folder.c_str(), 0755), 0);
    auto crashed = listen_on_bridge_socket(paths);
    ASSERT_TRUE(crashed);
    ::close(*crashed);  // the file stays, nobody listens
    ASSERT_TRUE(std::filesystem::exists(paths.socket));
    auto fresh = listen_on_bridge_socket(paths);
    ASSERT_TRUE(fresh) << fresh.error().to_string();
    EXPECT_EQ(mode_of(paths.folder) & 0777, 0700u);
    ::close(*fresh);
}

// A link left at the folder's name leads the socket, and the narrowing of its folder, elsewhere.
TEST(BridgeSocket, ALinkAtTheFolderIsFollowedOnlyToAFolderOfTheUsersOwn) {
    struct Case {
        const char* name;
        bool their_link;    // the link was made by another user
        bool their_folder;  // it leads to another user's folder
        bool listens;
    };
    const Case cases[] = {
        {"the user's link to their own folder", false, false, true},
        {"another user's link", true, false, false},
        {"the user's link to another user's folder", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if ((c.their_link || c.their_folder) && ::geteuid() != 0) continue;  // another user needs root
        TempFolder folder;
        const BridgePaths paths = bridge_paths_in(folder.path());
        const auto elsewhere = folder.path() / "elsewhere";
        ASSERT_EQ(::mkdir(elsewhere.c_str(), 0755), 0);
        ASSERT_EQ(::chmod(elsewhere.c_str(), 0755), 0);
        std::filesystem::create_symlink(elsewhere, paths.folder);
        if (c.their_link) {
            ASSERT_EQ(::lchown(paths.folder.c_str(), 65534, 65534), 0);
        }
        if (c.their_folder) {
            ASSERT_EQ(::chown(elsewhere.c_str(), 65534, 65534), 0);
        }

        auto listening = listen_on_bridge_socket(paths);
        EXPECT_EQ(listening.has_value(), c.listens);
        if (listening) ::close(*listening);
        EXPECT_EQ(mode_of(elsewhere) & 0777, c.listens ? 0700u : 0755u);
        EXPECT_EQ(std::filesystem::exists(elsewhere / "ai.sock"), c.listens);
        if (c.listens) {
            EXPECT_EQ(mode_of(elsewhere / "ai.sock") & 0777, 0600u);
        }
    }
}

TEST(SessionSecret, IsFreshEachTimeAndNeverWrittenThroughALink) {
    TempFolder folder;
    const auto path = folder.path() / "secret";
    const auto decoy = folder.path() / "decoy";
    { std::ofstream(decoy) << "keep"; }
    std::filesystem::create_symlink(decoy, path);
    auto first = make_session_secret(path);
    auto second = make_session_secret(path);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->size(), 64u);
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(read_session_secret(path).value_or(""), *second);
    std::ifstream kept(decoy);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "keep");
}

std::string marks(int count) {
    std::string run;
    for (int i = 0; i < count; ++i) run += "\u0301";
    return run;
}

TEST(AssistantName, IsCleanedForShowing) {
    std::string seventy_e;
    for (int i = 0; i < 70; ++i) seventy_e += "\xC3\xA9";
    struct Case {
        std::string given;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"", "AI"},
        {"\x01\x1b", "AI"},
        {"Claude\n\tDesktop\x7f", "ClaudeDesktop"},
        {"Co\xC2\x85"
         "dex",
         "Codex"},  // U+0085 is a control character too
        {seventy_e, seventy_e.substr(0, 128)},
        {"\u202E\u200Bevil\u2066\uFEFF", "evil"},  // format characters do not count towards 64
        {"\u200B" + seventy_e, seventy_e.substr(0, 128)},
        // Separators other than a space go; every space is a plain one.
        {"Claude\u2028Approved\u2029 \u00A0x\u3000y", "ClaudeApproved  x y"},
        // Three marks may sit on a letter, none on a space or at the start.
        {"\u0301a" + marks(80) + " \u0301b", "a" + marks(3) + " b"},
        {"e\u0301 C++ | 50% \u2122 \U0001F916", "e\u0301 C++ | 50% \u2122 \U0001F916"},
    };
    for (const auto& c : cases) EXPECT_EQ(clean_assistant_name(c.given), c.shown) << c.given;
}

}  // namespace
}  // namespace ai_bridge
