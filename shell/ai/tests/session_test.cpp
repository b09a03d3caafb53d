#include "shell/ai/session.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include "shell/ai/setup_actions.hpp"
#include "shell/ai/tests/session_fixture.hpp"
#include "shell/ai/tool_calls.hpp"

namespace shell::ai {
namespace {

using ai_bridge::ToolErrorCode;
using testing::SessionHarness;

// What `stat -c '%a %F'` says of the path.
std::string stat_of(const std::filesystem::path& path) {
    const std::string command = "stat -c '%a %F' " + path.string() + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[128];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ino_t inode_of(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST(AiSession, SwitchingOnTwiceStartsOneServerWithPrivateFiles) {
    testing::LogRecorder log;
    SessionHarness s;
    int notified = 0;
    auto counting = s.app().observe_entity(s.entity().id(), [&](gui::App&) {
        ++notified;
        return true;
    });
    EXPECT_FALSE(ai_connect_is_on(s.app()));
    EXPECT_TRUE(ai_session_exists(s.app()));
    s.switch_to(true);
    const auto server = s.session().server;
    s.switch_to(true);
    EXPECT_EQ(s.session().server, server);
    EXPECT_TRUE(ai_connect_is_on(s.app()));
    EXPECT_EQ(log.count("shell::ai AI Connect: on"), 1u);
    EXPECT_EQ(notified, 1);

    EXPECT_EQ(stat_of(s.paths.folder), "700 directory");
    EXPECT_EQ(stat_of(s.paths.socket), "600 socket");
    EXPECT_EQ(stat_of(s.paths.secret), "600 regular file");
    EXPECT_TRUE(std::regex_match(read_text(s.paths.secret), std::regex("[0-9a-f]{64}")));

    s.switch_to(false);
    EXPECT_FALSE(ai_connect_is_on(s.app()));
    EXPECT_FALSE(std::filesystem::exists(s.paths.socket));
    EXPECT_FALSE(std::filesystem::exists(s.paths.secret));
    EXPECT_EQ(log.count("shell::ai AI Connect: off"), 1u);
}

TEST(AiSession, ASecondCopyCannotStartAndLeavesTheFirstOneAlone) {
    testing::LogRecorder log;
    SessionHarness first;
    first.switch_to(true);
    const ino_t socket = inode_of(first.paths.socket);
    const std::string secret = read_text(first.paths.secret);

    gui::App other;
    auto installed = install_ai_session(other, std::make_shared<testing::FakeHost>());
    set_ai_connect(true, other);
    other.run_until_idle();
    EXPECT_FALSE(ai_connect_is_on(other));
    EXPECT_TRUE(installed.session.read(other).start_failed);
    EXPECT_EQ(log.count("shell::ai AI Connect could not start: another copy of the app is listening"), 1u);
    EXPECT_EQ(inode_of(first.paths.socket), socket);
    EXPECT_EQ(read_text(first.paths.secret), secret);
    first.connect("Claude");  // the first copy still serves
}

TEST(AiSession, AStaleSocketIsReplaced) {
    SessionHarness s;
    std::filesystem::create_directories(s.paths.folder);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, s.paths.socket.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);  // a crashed copy's socket file, with nobody listening
    const ino_t stale = inode_of(s.paths.socket);
    // A second name keeps the stale inode taken, so a new socket cannot reuse its number.
    const auto kept = s.paths.folder / "stale.sock";
    ASSERT_EQ(::link(s.paths.socket.c_str(), kept.c_str()), 0);

    s.switch_to(true);
    EXPECT_TRUE(ai_connect_is_on(s.app()));
    EXPECT_NE(inode_of(s.paths.socket), stale);
    s.connect("Claude");
}

TEST(AiSession, ConnectionsAreListedEachAndRemovedByNumber) {
    SessionHarness s;
    s.switch_to(true);
    s.connect("Claude");
    s.connect("Claude");
    ASSERT_EQ(s.session().connected.size(), 2u);
    const auto second = s.connection_of(1);
    s.clients.pop_front();
    ASSERT_TRUE(s.pump_until([&] { return s.session().connected.size() == 1; }));
    EXPECT_EQ(s.session().connected[0].connection, second);
    EXPECT_EQ(s.session().connected[0].assistant, SharedText("Claude"));
}

// A refusal changes nothing the windows show: it does not make them draw again, so that a flood of
// refused connections cannot keep the app busy and the assistants' calls waiting.
TEST(AiSession, ARefusedConnectionIsLoggedAndListsNobody) {
    testing::LogRecorder log;
    SessionHarness s;
    s.switch_to(true);
    int notified = 0;
    auto counting = s.app().observe_entity(s.entity().id(), [&](gui::App&) {
        ++notified;
        return true;
    });
    ai_bridge::testing::RawClient intruder(s.paths.socket);
    ASSERT_TRUE(intruder.hello(std::string(64, '0'), "Intruder"));
    ASSERT_TRUE(s.pump_until([&] {
        for (const auto& line : log.lines()) {
            if (line.starts_with("shell::ai AI Connect refused a connection: ")) return true;
        }
        return false;
    }));
    EXPECT_TRUE(s.session().connected.empty());
    EXPECT_EQ(notified, 0);
}

// A flood of refusals of one kind makes a line at once and a count once its second is over, on the
// App's clock; a refusal of another kind meanwhile is told at once.
TEST(AiSession, AFloodOfRefusalsMakesALineAndACountAndAnotherKindIsToldAtOnce) {
    testing::LogRecorder log;
    SessionHarness s;
    s.switch_to(true);
    constexpr std::size_t flood = 20;
    for (std::size_t i = 0; i < flood; ++i) {
        ai_bridge::testing::RawClient garbled(s.paths.socket);
        ASSERT_TRUE(garbled.send_message("{"));
        ASSERT_EQ(garbled.refusal_code(), ToolErrorCode::invalid_arguments);
        ASSERT_TRUE(garbled.closed());  // its refusal is on its way to the session
    }
    ai_bridge::testing::RawClient oversized(s.paths.socket);
    ASSERT_TRUE(oversized.send_bytes(std::string("\x00\x00\x10\x01", 4)));  // longer than a hello
    const auto refusals = [&] {
        std::vector<std::string> lines;
        for (const auto& line : log.lines())
            if (line.starts_with("shell::ai AI Connect refused")) lines.push_back(line);
        return lines;
    };
    const std::string too_large = "shell::ai AI Connect refused a connection: a message was too large";
    ASSERT_TRUE(s.pump_until([&] { return log.count(too_large) == 1; }));
    auto lines = refusals();
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(lines[0].starts_with("shell::ai AI Connect refused a connection: ")) << lines[0];
    EXPECT_EQ(lines[1], too_large);

    s.h.clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(s.pump_until([&] { return refusals().size() == 3; }));
    EXPECT_TRUE(refusals()[2].starts_with("shell::ai AI Connect refused 19 more connections, the last: "))
        << refusals()[2];
    // A quiet second after the count, the next refusal of its kind is told at once again.
    s.h.clock->advance(std::chrono::seconds(1));
    ai_bridge::testing::RawClient later(s.paths.socket);
    ASSERT_TRUE(later.send_message("{"));
    ASSERT_TRUE(s.pump_until([&] { return refusals().size() == 4; }));
    EXPECT_TRUE(refusals()[3].starts_with("shell::ai AI Connect refused a connection: ")) << refusals()[3];
}

TEST(AiSession, CallsQueuedAtSwitchOffAreAnsweredOffInOrder) {
    SessionHarness s;
    std::vector<std::string> replies;
    s.entity().update(s.app(), [&](Session& session, gui::Context<Session>& cx) {
        session.call_running = true;  // a call being served holds the queue
        for (const char* tool : {"list_pages", "list_styles", "place_text"}) {
            session.queue.push_back(
                QueuedCall{tool, base::json::Value::object(), "Claude", 1,
                           [&replies, tool](ai_bridge::ToolResult result) {
                               replies.push_back(std::string(tool) + " " +
                                                 std::string(ai_bridge::wire_name(result.error().code)));
                           }});
        }
        switch_ai_connect(session, false, cx);
    });
    EXPECT_EQ(replies, (std::vector<std::string>{"list_pages off", "list_styles off", "place_text off"}));
    EXPECT_TRUE(s.session().queue.empty());
}

// The answers still reach the assistants before their connections close.
TEST(AiSession, SwitchingOffAnswersTheOpenDialogAndTheQueueOff) {
    testing::LogRecorder log;
    SessionHarness s;
    s.switch_to(true);
    auto& claude = s.connect("Claude");
    auto& codex = s.connect("Codex");
    auto asking = s.call(claude, "place_text");
    ASSERT_TRUE(s.dialog_opens());
    auto waiting = s.call(codex, "apply_template");
    ASSERT_TRUE(s.pump_until([&] { return s.session().queue.size() == 1; }));
    s.switch_to(false);
    EXPECT_EQ(SessionHarness::code(s.result(asking)), ToolErrorCode::off);
    EXPECT_EQ(s.result(asking).error().message,
              "AI Connect was turned off in the app. Ask the user to turn it on again.");
    EXPECT_EQ(SessionHarness::code(s.result(waiting)), ToolErrorCode::off);
    EXPECT_EQ(log.count("shell::ai AI Connect: Claude asked for place_text: Off"), 1u);
    EXPECT_EQ(s.dialogs(), 0u);
    EXPECT_TRUE(s.host->changed.empty());
    EXPECT_EQ(s.host->asked, (std::vector<std::string>{"place_text"}));
}

TEST(AiSession, ReadsAnswerWhileAChangeWaitsForItsApproval) {
    SessionHarness s;
    s.switch_to(true);
    auto& claude = s.connect("Claude");
    auto& codex = s.connect("Codex");
    auto asking = s.call(claude, "place_text");
    ASSERT_TRUE(s.dialog_opens());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    auto reading = s.call(codex, "list_pages");
    ASSERT_TRUE(s.pump_until([&] { return SessionHarness::answered(reading); }));
    EXPECT_LT(std::chrono::steady_clock::now(), deadline);
    ASSERT_TRUE(s.result(reading));
    EXPECT_EQ(s.result(reading)->text, "pages");
    EXPECT_EQ(s.dialogs(), 1u);
    EXPECT_EQ(s.session().activity, std::optional(SharedText("Place text")));

    // Changes still go one at a time.
    auto second = s.call(codex, "apply_template");
    ASSERT_TRUE(s.pump_until([&] { return s.session().queue.size() == 1; }));
    ASSERT_TRUE(s.h.input().click("ai-allow-once"));
    ASSERT_TRUE(s.result(asking));
    ASSERT_TRUE(s.dialog_opens());
    ASSERT_TRUE(s.h.input().click("ai-deny"));
    EXPECT_EQ(SessionHarness::code(s.result(second)), ToolErrorCode::denied);
    EXPECT_TRUE(s.pump_until([&] { return !s.session().call_running && s.session().reads_running == 0; }));
    EXPECT_FALSE(s.session().activity);
}

// One assistant's reads do not wait behind its own change; its changes are answered in turn.
TEST(AiSession, AReadAnswersWhileTheSameAssistantsChangeWaits) {
    SessionHarness s;
    s.switch_to(true);
    auto& claude = s.connect("Claude");
    auto asking = s.call(claude, "place_text");
    ASSERT_TRUE(s.dialog_opens());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    auto reading = s.call(claude, "list_pages");
    ASSERT_TRUE(s.pump_until([&] { return SessionHarness::answered(reading); }));
    EXPECT_LT(std::chrono::steady_clock::now(), deadline);
    ASSERT_TRUE(s.result(reading));
    EXPECT_EQ(s.result(reading)->text, "pages");

    auto second = s.call(claude, "apply_template");
    ASSERT_TRUE(s.pump_until([&] { return s.session().queue.size() == 1; }));
    EXPECT_FALSE(SessionHarness::answered(asking));
    EXPECT_FALSE(SessionHarness::answered(second));
    ASSERT_TRUE(s.h.input().click("ai-deny"));
    EXPECT_EQ(SessionHarness::code(s.result(asking)), ToolErrorCode::denied);
    EXPECT_FALSE(SessionHarness::answered(second));
    ASSERT_TRUE(s.dialog_opens());
    ASSERT_TRUE(s.h.input().click("ai-allow-once"));
    ASSERT_TRUE(s.result(second));
    EXPECT_EQ(s.host->changed, (std::vector<std::string>{"apply_template"}));
}

// The client gave up (its request timed out) or went away: nothing it asked for is applied.
TEST(AiSession, ACallTheAssistantGaveUpOnClosesItsDialogAndChangesNothing) {
    SessionHarness s;
    s.switch_to(true);
    auto& claude = s.connect("Claude");
    auto& codex = s.connect("Codex");
    std::atomic<std::uint64_t> sent = 0;
    auto asking = std::async(std::launch::async, [&] {
                      return claude.call("place_text", base::json::Value::object(),
                                         [&](std::uint64_t id) { sent = id; });
                  }).share();
    s.calls.push_back(asking);
    ASSERT_TRUE(s.dialog_opens());
    auto queued = s.call(codex, "apply_template");
    ASSERT_TRUE(s.pump_until([&] { return s.session().queue.size() == 1; }));
    ASSERT_TRUE(claude.cancel(sent));
    EXPECT_EQ(SessionHarness::code(s.result(asking)), ToolErrorCode::denied);

    // The queued change comes next; its client goes away while the dialog asks for it.
    ASSERT_TRUE(s.dialog_opens());
    codex.hang_up();
    EXPECT_TRUE(s.pump_until([&] { return s.dialogs() == 0 && !s.session().call_running; }));
    EXPECT_TRUE(s.host->changed.empty());
    EXPECT_FALSE(s.session().approval);
}

TEST(AiSession, TheDialogComesToTheFrontOfItsWindowAndTheWindowIsRaised) {
    SessionHarness s;
    auto page =
        s.app().new_entity<gui_kit::testing::FunctionView>([](gui::Context<gui_kit::testing::FunctionView>&) {
            return gui_kit::testing::FunctionView{testing::empty_page};
        });
    const gui::WindowId settings = gui_kit::open_window(
        s.app(), gui::WindowOptions{}, [&](gui::Window&, gui::App&) { return gui::AnyView(page); });
    s.h.window().set_active(false);
    (void)s.app().update_window(settings, [](gui::Window& w, gui::App&) { w.activate(); });
    s.switch_to(true);
    auto& claude = s.connect("Claude");
    auto asking = s.call(claude, "place_text");
    ASSERT_TRUE(s.dialog_opens());
    EXPECT_TRUE(s.h.window().is_active());
    EXPECT_TRUE(s.h.bounds("ai-allow-once"));
    ASSERT_TRUE(s.h.input().click("ai-deny"));
    (void)s.result(asking);
}

TEST(AiSession, AChangeWhileADialogIsOpenIsBusyAndAReadRuns) {
    SessionHarness s;
    s.switch_to(true);
    auto& claude = s.connect("Claude");
    (void)s.app().update_window(s.h.window_id, [](gui::Window& w, gui::App& app) {
        gui_kit::DialogOptions options;
        options.content = [](gui::Window&, gui::App&) { return gui::div().into_element(); };
        gui_kit::open_dialog(w, app, std::move(options));
    });
    const auto busy = s.result(s.call(claude, "place_text"));
    EXPECT_EQ(SessionHarness::code(busy), ToolErrorCode::busy);
    EXPECT_EQ(
        busy.error().message,
        "The app is waiting for the user in another window. Ask them to finish or close it, then try again.");
    const auto read = s.result(s.call(claude, "list_pages"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, "pages");
    EXPECT_EQ(s.host->asked, (std::vector<std::string>{"list_pages"}));

    s.host->busy = true;  // the host waits for the user, with no dialog of ours
    (void)s.app().update_window(s.h.window_id,
                                [](gui::Window& w, gui::App& app) { gui_kit::close_top_dialog(w, app); });
    EXPECT_EQ(SessionHarness::code(s.result(s.call(claude, "replace_text"))), ToolErrorCode::busy);
    EXPECT_EQ(SessionHarness::code(s.result(s.call(claude, "no_such_tool"))), ToolErrorCode::unknown_tool);
}

TEST(AiSession, SwitchingOffBetweenAllowOnceAndTheRunChangesNothing) {
    testing::LogRecorder log;
    SessionHarness s;
    s.switch_to(true);
    auto& claude = s.connect("Claude");
    auto asking = s.call(claude, "place_text");
    ASSERT_TRUE(s.dialog_opens());
    // The click and the switch-off in one turn of the loop, before the call reads the answer.
    approval::answer_approval(s.session().approval->view, approval::ApprovalAnswer::AllowOnce, s.h.window_id,
                              s.app());
    set_ai_connect(false, s.app());
    EXPECT_TRUE(s.pump_until(
        [&] { return log.count("shell::ai AI Connect: Claude asked for place_text: Off") == 1; }));
    EXPECT_TRUE(s.host->changed.empty());
    EXPECT_EQ(s.dialogs(), 0u);
}

TEST(AiSession, ADroppedPendingCallIsCancelled) {
    SessionHarness s;
    s.switch_to(true);
    auto& claude = s.connect("Claude");
    const auto result = s.result(s.call(claude, "delete_pages"));
    EXPECT_EQ(SessionHarness::code(result), ToolErrorCode::cancelled);
    EXPECT_EQ(result.error().message, "The user closed it without finishing.");
    EXPECT_EQ(s.host->changed, (std::vector<std::string>{"delete_pages"}));
}

TEST(AiSession, TwoAssistantsCallsRunInTurn) {
    testing::LogRecorder log;
    SessionHarness s;
    s.switch_to(true);
    auto& claude = s.connect("Claude");
    auto& codex = s.connect("Codex");
    auto first = s.call(claude, "insert_pages");
    ASSERT_TRUE(s.pump_until([&] { return s.host->held.size() == 1; }));
    EXPECT_EQ(s.session().activity, std::optional(SharedText("Insert pages")));
    auto second = s.call(codex, "replace_text");
    ASSERT_TRUE(s.pump_until([&] { return s.session().queue.size() == 1; }));
    EXPECT_FALSE(SessionHarness::answered(second));
    EXPECT_EQ(s.host->asked, (std::vector<std::string>{"insert_pages"}));

    answer_pending_call(s.host->held[0], ai_bridge::ToolOutput{"inserted", std::nullopt, std::nullopt});
    answer_pending_call(s.host->held[0],
                        std::unexpected(ai_bridge::ToolError{ToolErrorCode::failed, "twice"}));
    ASSERT_TRUE(s.result(first));
    EXPECT_EQ(s.result(first)->text, "inserted");
    ASSERT_TRUE(s.result(second));
    EXPECT_EQ(s.host->asked, (std::vector<std::string>{"insert_pages", "replace_text"}));
    EXPECT_TRUE(s.pump_until([&] { return !s.session().call_running; }));
    EXPECT_FALSE(s.session().activity);
    EXPECT_EQ(log.count("shell::ai AI Connect: Claude ran insert_pages"), 1u);
    EXPECT_EQ(log.count("shell::ai AI Connect: Codex ran replace_text"), 1u);
}

TEST(AiSession, AnUnansweredDialogExpiresAtTwoMinutes) {
    testing::LogRecorder log;
    SessionHarness s;
    s.switch_to(true);
    auto& claude = s.connect("Claude");
    auto asking = s.call(claude, "place_text");
    ASSERT_TRUE(s.dialog_opens());
    s.h.clock->advance(std::chrono::seconds(119));
    s.app().run_until_idle();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    s.app().run_until_idle();
    EXPECT_EQ(s.dialogs(), 1u);
    EXPECT_FALSE(SessionHarness::answered(asking));
    s.h.clock->advance(std::chrono::seconds(1));
    const auto result = s.result(asking);
    EXPECT_EQ(SessionHarness::code(result), ToolErrorCode::expired);
    EXPECT_EQ(result.error().message, "Nobody answered in the app in time, so nothing was changed.");
    EXPECT_EQ(s.dialogs(), 0u);
    EXPECT_FALSE(s.session().approval);
    EXPECT_EQ(log.count("shell::ai AI Connect: Claude asked for place_text: Expired"), 1u);
}

TEST(AiSession, AllowOnceRunsTheChangeThoughTheCloseCallbackSaysDeny) {
    SessionHarness s;
    s.switch_to(true);
    auto& claude = s.connect("Claude");
    auto asking = s.call(claude, "place_text");
    ASSERT_TRUE(s.dialog_opens());
    ASSERT_TRUE(s.h.input().click("ai-allow-once"));
    const auto result = s.result(asking);
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_EQ(result->text, "place_text done");
    EXPECT_EQ(s.dialogs(), 0u);
}

TEST(AiSession, AllowForSessionCoversEveryAssistantsOneStepChangesUntilTakenBack) {
    SessionHarness s;
    s.switch_to(true);
    auto& claude = s.connect("Claude");
    auto& codex = s.connect("Codex");

    auto first = s.call(claude, "place_text");
    ASSERT_TRUE(s.dialog_opens());
    ASSERT_TRUE(s.h.input().click("ai-allow-session"));
    ASSERT_TRUE(s.result(first));
    EXPECT_TRUE(s.session().allow_for_session);

    // Later one-step changes run unasked, whichever assistant sends them.
    ASSERT_TRUE(s.result(s.call(claude, "apply_template")));
    ASSERT_TRUE(s.result(s.call(codex, "place_text")));
    EXPECT_EQ(s.dialogs(), 0u);

    // An export asks, without the session choice.
    auto exporting = s.call(codex, "export_pdf");
    ASSERT_TRUE(s.dialog_opens());
    EXPECT_TRUE(s.h.bounds("ai-allow-once"));
    EXPECT_FALSE(s.h.bounds("ai-allow-session"));
    ASSERT_TRUE(s.h.input().click("ai-allow-once"));
    ASSERT_TRUE(s.result(exporting));
    EXPECT_EQ(s.host->changed,
              (std::vector<std::string>{"place_text", "apply_template", "place_text", "export_pdf"}));

    // The assistant that gave it going away ends nothing; "Ask Every Time" and off and on do.
    const auto asks_again = [&](ai_bridge::BridgeClient& client) {
        auto call = s.call(client, "place_text");
        const bool asked = s.dialog_opens();
        if (asked) s.h.input().click("ai-deny");
        (void)s.result(call);
        return asked;
    };
    const auto allow_for_session = [&](ai_bridge::BridgeClient& client) {
        auto call = s.call(client, "place_text");
        ASSERT_TRUE(s.dialog_opens());
        ASSERT_TRUE(s.h.input().click("ai-allow-session"));
        ASSERT_TRUE(s.result(call));
    };
    s.clients.erase(s.clients.begin());
    ASSERT_TRUE(s.pump_until([&] { return s.session().connected.size() == 1; }));
    EXPECT_TRUE(s.session().allow_for_session);
    auto& codex_still = s.clients.front();
    page::ask_every_time(s.entity(), s.app());
    EXPECT_FALSE(s.session().allow_for_session);
    EXPECT_TRUE(asks_again(codex_still));

    allow_for_session(codex_still);
    s.switch_to(false);
    s.switch_to(true);
    EXPECT_FALSE(s.session().allow_for_session);
    EXPECT_TRUE(asks_again(s.connect("Claude")));
}

TEST(AiSession, ACallWithNoWindowToAskInIsBusy) {
    SessionHarness s;
    s.app().set_global(MainWindow{std::nullopt});
    s.switch_to(true);
    auto& claude = s.connect("Claude");
    const auto result = s.result(s.call(claude, "place_text"));
    EXPECT_EQ(SessionHarness::code(result), ToolErrorCode::busy);
    EXPECT_EQ(result.error().message, "The app has no window open to ask the user in.");
}

}  // namespace
}  // namespace shell::ai
