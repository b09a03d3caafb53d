// The application's host under the real AI Connect session: assistants call through the bridge's
// client, the approval dialog opens in the main window and the editor makes the change.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <future>
#include <string>
#include <tuple>

#include "ai_bridge/bridge_client.hpp"
#include "ai_bridge/bridge_paths.hpp"
#include "ai_bridge/peer.hpp"
#include "ai_bridge/tests/bridge_fixture.hpp"
#include "base/json_parse.hpp"
#include "gui/div.hpp"
#include "gui/headless.hpp"
#include "gui/tests/settle_until.hpp"
#include "gui_kit/panels.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "layout/model/story_text.hpp"
#include "layout/samples/sample_document.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/ai/app_ai_host.hpp"
#include "quirel_app/ai/tests/argument_cases.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/spelling/editor_spelling.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "shell/ai/session.hpp"
#include "shell/app_info.hpp"
#include "shell/main_window.hpp"

namespace quirel_app::ai {
namespace {

namespace model = layout::model;
using ai_bridge::ToolErrorCode;
using ai_bridge::ToolResult;
using CallAnswer = std::expected<ToolResult, ai_bridge::ClientError>;

gui::AnyElement empty_page(gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
    return gui::div().size_full().into_element();
}

struct AppSession : ::testing::Test {
    ai_bridge::testing::TempFolder data;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", data.path().string()};
    std::deque<ai_bridge::BridgeClient> clients;
    std::vector<std::shared_future<CallAnswer>> calls;
    gui_kit::testing::KitHarness h{empty_page, {900, 700}};
    std::shared_ptr<gui_kit::ScriptedPanels> panels = std::make_shared<gui_kit::ScriptedPanels>();
    std::optional<gui::Entity<editor::Editor>> editor;
    std::optional<shell::ai::InstalledSession> installed;

    void SetUp() override {
        shell::set_app(shell::folvane_app_info());
        gui_kit::set_panel_backend(h.app, panels);
        h.app.set_global(shell::MainWindow{h.window_id});
        editor = editor::new_editor(
            h.app, h.window_id,
            {{},
             {},
             editor::testing::recording_services(std::make_shared<editor::testing::ServiceLog>()),
             nullptr});
        const auto newsletter =
            std::find(layout::samples::sample_ids.begin(), layout::samples::sample_ids.end(), "newsletter") -
            layout::samples::sample_ids.begin();
        editor->update(h.app, [&](editor::Editor& e, editor::EditorContext& cx) {
            editor::open_new_document(
                e, layout::samples::build_sample_document(static_cast<std::size_t>(newsletter)), "Newsletter",
                editor::no_sample, h.window(), cx);
        });
        installed.emplace(install_app_ai_session(h.app));
        shell::ai::set_ai_connect(true, h.app);
        h.app.run_until_idle();
        ASSERT_TRUE(shell::ai::ai_connect_is_on(h.app));
        auto client = ai_bridge::BridgeClient::connect(*ai_bridge::bridge_paths(shell::app().bundle_id),
                                                       *ai_bridge::expected_peer(std::nullopt), "Claude");
        ASSERT_TRUE(client.has_value()) << client.error().to_string();
        clients.push_back(std::move(*client));
        ASSERT_TRUE(pump_until([&] { return !installed->session.read(h.app).connected.empty(); }));
    }

    bool pump_until(const std::function<bool()>& ready) { return gui::testing::settle_until(h.app, ready); }

    std::shared_future<CallAnswer> call(std::string tool, std::string arguments) {
        auto future = std::async(std::launch::async, [this, tool, arguments] {
                          return clients.front().call(tool, base::json::parse(arguments)->value);
                      }).share();
        calls.push_back(future);
        return future;
    }

    ToolResult result(const std::shared_future<CallAnswer>& call) {
        EXPECT_TRUE(
            pump_until([&] { return call.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        const CallAnswer& answer = call.get();
        if (!answer)
            return std::unexpected(ai_bridge::ToolError{ToolErrorCode::failed, answer.error().to_string()});
        return *answer;
    }

    // Keeps the background threads busy until `held` is ready: work handed to them waits.
    void hold_background(std::shared_future<void> held) {
        for (int i = 0; i < 8; ++i) h.app.spawn(h.app.background_spawn([held] { held.wait(); })).detach();
        h.app.run_until_idle();
    }

    std::size_t dialogs() { return gui_kit::open_dialog_count(h.app, h.window_id); }
    bool dialog_opens() {
        return pump_until([&] { return dialogs() > 0; });
    }

    const model::Document& document() { return editor::current_step_document(editor->read(h.app))->layout; }
    const model::Story& threaded_story() {
        for (const auto& story : document().stories)
            if (story->frames.size() > 1) return *story;
        return *document().stories[0];
    }
    std::string undo_label() {
        const auto& history = editor->read(h.app).current()->history();
        return std::string(history.steps[history.current_step].label.text());
    }
};

TEST_F(AppSession, PlacedTextIsAllowedOnceAndUndone) {
    const model::Id story = threaded_story().id;
    const std::string before = model::story_text_lines(threaded_story().blocks);
    auto placing = call("place_text", R"({"frame":)" + std::to_string(threaded_story().frames[0]) +
                                          R"(,"text":"Hello from the assistant"})");
    ASSERT_TRUE(dialog_opens());
    ASSERT_TRUE(h.input().click("ai-allow-once"));
    const ToolResult placed = result(placing);
    ASSERT_TRUE(placed.has_value()) << placed.error().message;
    EXPECT_EQ(placed->text, "The text is in the frame.");
    EXPECT_EQ(undo_label(), "Place (AI)");
    EXPECT_EQ(model::story_text_lines(model::find_story(document(), story)->blocks),
              "Hello from the assistant");

    const ToolResult read = result(call("get_story_text", R"({"story":)" + std::to_string(story) + "}"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->data->find("text")->as_string(), "Hello from the assistant");

    editor->update(h.app, [&](editor::Editor& e, editor::EditorContext& cx) {
        editor::step_history(e, true, h.window(), cx);
    });
    EXPECT_EQ(model::story_text_lines(model::find_story(document(), story)->blocks), before);
}

// Every check through the bridge: refusals come back with their code and sentence; a change that
// passes its checks asks, and is denied here.
// A checker that knows no word and holds its suggestions until the test lets them go, or for five
// seconds in all.
struct HeldSuggestions : shell::SpellChecker {
    std::promise<void> let_go;
    std::shared_future<void> released = let_go.get_future().share();
    std::atomic<bool> asked{false};
    const std::chrono::steady_clock::time_point give_up =
        std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool check_word(std::string_view, std::string_view) override { return false; }
    std::vector<std::string> word_guesses(std::string_view, std::string_view) override {
        asked = true;
        (void)released.wait_until(give_up);
        return {"guess"};
    }
    void learn_word(std::string_view) override {}
    void ignore_word(std::string_view) override {}
    std::vector<std::string> spelling_languages() override { return {"en"}; }
};

// The spell check's suggestions, seconds of work in a book, hold up neither the window nor other
// calls: while they are looked up, another assistant's read answers, and a second check waits for
// none of the background threads.
TEST_F(AppSession, CheckingSpellingLeavesTheMainThreadFree) {
    auto checker = std::make_shared<HeldSuggestions>();
    editor->update(h.app, [&](editor::Editor& e, editor::EditorContext&) {
        (void)editor::spelling::spelling_words_for_ai(e);  // the editor takes its checker
        e.spelling->checker = checker;
        editor::spelling::clear_spelling_cache(*e.spelling);
    });
    auto checking = call("check_spelling", "{}");
    ASSERT_TRUE(pump_until([&] { return checker->asked.load(); }));
    auto reading = call("list_pages", "{}");
    const bool read_first =
        pump_until([&] { return reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    const bool check_waits = checking.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    // A second check would take the other background thread, which saves need: it is turned away.
    const ToolResult second = result(call("check_spelling", "{}"));
    checker->let_go.set_value();
    EXPECT_TRUE(read_first && check_waits);
    ASSERT_FALSE(second.has_value());
    EXPECT_EQ(second.error().code, ToolErrorCode::busy);
    const ToolResult checked = result(checking);
    ASSERT_TRUE(checked.has_value()) << checked.error().message;
    const base::json::Value& findings = *checked->data->find("findings");
    ASSERT_GT(findings.size(), 0u);
    EXPECT_EQ(findings[0].find("suggestions")->items()[0].as_string(), "guess");
    EXPECT_TRUE(result(call("check_spelling", "{}")).has_value()) << "the next check runs";
}

TEST_F(AppSession, ArgumentsAreCheckedOnTheWayFromTheAssistant) {
    const std::size_t steps = editor->read(h.app).current()->history().steps.size();
    for (const auto& [tool, arguments, code, message] : testing::argument_cases(
             std::to_string(threaded_story().frames[0]), std::to_string(threaded_story().id))) {
        SCOPED_TRACE(tool + " " + arguments);
        auto calling = call(tool, arguments);
        if (code == "ask") {
            ASSERT_TRUE(dialog_opens());
            ASSERT_TRUE(h.input().click("ai-deny"));
        }
        const ToolResult got = result(calling);
        const std::string got_code = got ? "ok" : std::string(ai_bridge::wire_name(got.error().code));
        EXPECT_EQ(got_code, code == "ask" ? "denied" : code) << (got ? got->text : got.error().message);
        if (!message.empty()) {
            EXPECT_EQ(got ? got->text : got.error().message, message);
        }
    }
    EXPECT_EQ(editor->read(h.app).current()->history().steps.size(), steps);
}

TEST_F(AppSession, DeniedChangesAddNoStep) {
    const std::size_t steps = editor->read(h.app).current()->history().steps.size();
    auto placing =
        call("place_text", R"({"frame":)" + std::to_string(threaded_story().frames[0]) + R"(,"text":"x"})");
    ASSERT_TRUE(dialog_opens());
    EXPECT_TRUE(AppAiHost().window_busy(h.app));
    ASSERT_TRUE(h.input().click("ai-deny"));
    EXPECT_FALSE(AppAiHost().window_busy(h.app));
    const ToolResult denied = result(placing);
    ASSERT_FALSE(denied.has_value());
    EXPECT_EQ(denied.error().code, ToolErrorCode::denied);
    EXPECT_EQ(editor->read(h.app).current()->history().steps.size(), steps);
}

TEST_F(AppSession, ReplacingWithoutAMatchAsksNothing) {
    const ToolResult none = result(call("replace_text", R"({"find":"zzqqzz","replace":"x"})"));
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->text, "Nothing matches; nothing was changed.");
    EXPECT_EQ(dialogs(), 0u);
}

TEST_F(AppSession, AnExportWithoutAPlaceFails) {
    panels->script_save(gui_kit::SavePanelResult(std::optional<std::filesystem::path>()));
    auto exporting = call("export_pdf", "{}");
    ASSERT_TRUE(dialog_opens());
    ASSERT_TRUE(h.input().click("ai-allow-once"));
    const ToolResult failed = result(exporting);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), (ai_bridge::ToolError{ToolErrorCode::failed,
                                                    "The user did not choose where to save the export."}));
}

TEST_F(AppSession, AnExportToAChosenPathWritesThePdf) {
    const std::filesystem::path target = data.path() / "News.pdf";
    panels->script_save(gui_kit::SavePanelResult(std::optional<std::filesystem::path>(target)));
    auto exporting = call("export_pdf", R"({"preset":"screen"})");
    ASSERT_TRUE(dialog_opens());
    ASSERT_TRUE(h.input().click("ai-allow-once"));
    const ToolResult written = result(exporting);
    ASSERT_TRUE(written.has_value()) << written.error().message;
    EXPECT_EQ(written->text, "Exported 1 file(s), the first is \"News.pdf\".");
    EXPECT_TRUE(std::filesystem::is_regular_file(target));
}

// The pages that go, or change template, are named in the dialog the user answers.
TEST_F(AppSession, TheDialogNamesThePagesOfEachPageTool) {
    for (const auto& [tool, arguments, pages] :
         {std::tuple{"delete_pages", R"({"pages":[1,2]})", "2 pages: 2-3"},
          std::tuple{"apply_template", R"({"pages":[0,2],"template":null})", "2 pages: 1, 3"}}) {
        SCOPED_TRACE(tool);
        auto asking = call(tool, arguments);
        ASSERT_TRUE(dialog_opens());
        h.redraw();
        const std::string tree = gui::headless::dump_tree(h.window());
        EXPECT_NE(tree.find(pages), std::string::npos) << tree;
        ASSERT_TRUE(h.input().click("ai-deny"));
        EXPECT_EQ(result(asking).error().code, ToolErrorCode::denied);
    }
}

// A pattern that would take long stops at the search's limits, and the window draws meanwhile.
TEST_F(AppSession, ASlowPatternIsRefusedQuicklyWhileTheWindowDraws) {
    std::string text;
    for (int line = 0; line < 1900; ++line) text += std::string(100, 'a') + "\n";
    base::json::Value arguments = base::json::Value::object();
    arguments.insert("frame", threaded_story().frames[0]);
    arguments.insert("text", text);
    auto placing = std::async(std::launch::async, [this, arguments] {
                       return clients.front().call("place_text", arguments);
                   }).share();
    calls.push_back(placing);
    ASSERT_TRUE(dialog_opens());
    ASSERT_TRUE(h.input().click("ai-allow-once"));
    ASSERT_TRUE(result(placing).has_value());

    for (const char* pattern : {R"((a|aa)+[^a])", R"(a*a*a*[^a])"}) {
        SCOPED_TRACE(pattern);
        base::json::Value find = base::json::Value::object();
        find.insert("find", pattern);
        find.insert("replace", "x");
        find.insert("pattern", true);
        const auto started = std::chrono::steady_clock::now();
        const std::uint64_t frames = h.window().frame_count();
        auto replacing = std::async(std::launch::async, [this, find] {
                             return clients.front().call("replace_text", find);
                         }).share();
        calls.push_back(replacing);
        bool drew = false;
        ASSERT_TRUE(pump_until([&] {
            h.window().refresh();
            drew = drew || h.window().frame_count() > frames;
            return replacing.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        }));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        EXPECT_TRUE(drew);
        const ToolResult refused = result(replacing);
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().code, ToolErrorCode::invalid_arguments) << refused.error().message;
        EXPECT_EQ(dialogs(), 0u);
    }
}

// The count runs on the tab in view when the call arrives; when the user switches tab before it
// ends, the question is about the tab then in view, with that tab's count.
TEST_F(AppSession, AReplacementCountedBeforeATabSwitchIsCountedAgain) {
    // The background threads are held, so the count waits until the other tab is in view.
    std::promise<void> let_go;
    std::shared_future<void> held = let_go.get_future().share();
    hold_background(held);
    auto replacing = call("replace_text", R"({"find":"e","replace":"E"})");
    ASSERT_TRUE(pump_until([&] { return installed->session.read(h.app).call_running; }));
    editor->update(h.app, [&](editor::Editor& e, editor::EditorContext& cx) {
        editor::open_new_document(e, editor::testing::sample_state(), "Other", editor::no_sample, h.window(),
                                  cx);
    });
    let_go.set_value();
    ASSERT_TRUE(dialog_opens());
    h.redraw();
    const std::string tree = gui::headless::dump_tree(h.window());
    EXPECT_NE(tree.find("Matches: 1"), std::string::npos) << "\"cdef\" of the other tab: " << tree;
    EXPECT_NE(tree.find("Other"), std::string::npos);
    ASSERT_TRUE(h.input().click("ai-deny"));
    EXPECT_EQ(result(replacing).error().code, ToolErrorCode::denied);
}

// A book's text is gathered off the main thread: while the background is held, another call's
// read answers and the text reads wait; let go, they answer as before.
TEST_F(AppSession, TextReadsLeaveTheMainThreadFree) {
    const model::Story& story = threaded_story();
    const std::string text = model::story_text_lines(story.blocks);
    std::promise<void> let_go;
    std::shared_future<void> held = let_go.get_future().share();
    hold_background(held);
    auto story_text = call("get_story_text", R"({"story":)" + std::to_string(story.id) + "}");
    auto stories = call("list_stories", "{}");
    auto pages = call("list_pages", "{}");
    const bool pages_first =
        pump_until([&] { return pages.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    const bool texts_wait = story_text.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
                            stories.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    let_go.set_value();
    EXPECT_TRUE(pages_first);
    EXPECT_TRUE(texts_wait);
    const ToolResult read = result(story_text);
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(read->data->find("text")->as_string(), text);
    const ToolResult listed = result(stories);
    ASSERT_TRUE(listed.has_value()) << listed.error().message;
    EXPECT_EQ(listed->data->find("stories")->size(), document().stories.size());
}

}  // namespace
}  // namespace quirel_app::ai
