#include <fmt/format.h>
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <tuple>
#include <vector>

#include "ai_bridge/tool_catalogue.hpp"
#include "base/json_parse.hpp"
#include "base/json_write.hpp"
#include "doc_format/limits.hpp"
#include "gui/tests/settle_until.hpp"
#include "layout/model/story_text.hpp"
#include "layout/samples/sample_document.hpp"
#include "quirel_app/ai/ai_edits.hpp"
#include "quirel_app/ai/app_ai_host.hpp"
#include "quirel_app/ai/dispatcher.hpp"
#include "quirel_app/ai/tests/argument_cases.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/look/appearance.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "quirel_app/editor/text/typing.hpp"
#include "shell/main_window.hpp"
#include "texts/language.hpp"

namespace quirel_app::ai {
namespace {

namespace model = layout::model;
using ai_bridge::ToolErrorCode;
using ai_bridge::ToolResult;
using base::json::Value;
using shell::ai::CallOutcome;

Value json(std::string_view text) {
    auto parsed = base::json::parse(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed ? std::move(parsed->value) : Value();
}

struct LanguageGuard {
    texts::Language before = texts::current_language();
    explicit LanguageGuard(texts::Language language) { texts::set_ui_language(language); }
    ~LanguageGuard() { texts::set_ui_language(before); }
};

// The real editor in the main window with the newsletter (four pages, threaded stories) open.
struct Dispatcher : editor::testing::EditorFixture {
    void SetUp() override {
        h.app.set_global(shell::MainWindow{h.window_id});
        const auto newsletter =
            std::find(layout::samples::sample_ids.begin(), layout::samples::sample_ids.end(), "newsletter") -
            layout::samples::sample_ids.begin();
        open(layout::samples::build_sample_document(static_cast<std::size_t>(newsletter)), "Newsletter");
    }

    CallOutcome call(std::string_view tool, std::string_view arguments = "{}") {
        const shell::ai::ToolRequest request(json(arguments), "Tester", ai_bridge::find_tool(tool));
        return dispatch_ai_tool(request, h.app);
    }

    static const ToolResult* done(const CallOutcome& outcome) {
        const auto* d = std::get_if<CallOutcome::Done>(&outcome.value);
        return d ? &d->result : nullptr;
    }

    // The data of a read tool's reply.
    Value data(std::string_view tool, std::string_view arguments = "{}") {
        CallOutcome outcome = call(tool, arguments);
        const ToolResult* result = done(outcome);
        EXPECT_TRUE(result && result->has_value() && (*result)->data) << tool;
        return result && result->has_value() && (*result)->data ? *(*result)->data : Value();
    }

    // The code and message of a refusal, or "ok" and the reply's text.
    std::pair<std::string, std::string> answer(std::string_view tool, std::string_view arguments) {
        CallOutcome outcome = call(tool, arguments);
        if (std::holds_alternative<CallOutcome::Ask>(outcome.value)) return {"ask", ""};
        const ToolResult* result = done(outcome);
        if (!result) return {"apply", ""};
        if (!*result)
            return {std::string(ai_bridge::wire_name(result->error().code)), result->error().message};
        return {"ok", (*result)->text};
    }

    // The answer of a change, once the work it does off the main thread is done.
    ToolResult answer_of(base::oneshot::Receiver<ToolResult>& receiver) {
        std::optional<ToolResult> got;
        EXPECT_TRUE(gui::testing::settle_until(h.app, [&] {
            if (auto sent = receiver.try_recv()) got = std::move(*sent);
            return got.has_value();
        }));
        return got ? std::move(*got)
                   : std::unexpected(ai_bridge::ToolError{ToolErrorCode::failed, "no answer"});
    }

    // Runs an approved change and reads its answer from the pending call.
    ToolResult run_change(CallOutcome outcome) {
        auto& ask = std::get<CallOutcome::Ask>(outcome.value);
        auto [sender, receiver] = base::oneshot::channel<ToolResult>();
        ask.change(shell::ai::make_pending_call(std::move(sender)), h.app);
        return answer_of(receiver);
    }

    const model::Document& document() { return editor::current_step_document(read())->layout; }

    // The first story threaded through more than one frame, and its first frame.
    const model::Story& threaded_story() {
        for (const auto& story : document().stories)
            if (story->frames.size() > 1) return *story;
        return *document().stories[0];
    }

    std::string undo_label() {
        const doc::DocumentHistory& history = tab().history();
        return std::string(history.steps[history.current_step].label.text());
    }
};

TEST_F(Dispatcher, ArgumentsAreCheckedAgainstTheDocument) {
    const model::Story& story = threaded_story();
    const std::string frame = std::to_string(story.frames[0]);
    const std::string id = std::to_string(story.id);
    const auto cases = testing::argument_cases(frame, id);
    for (const auto& [tool, arguments, code, message] : cases) {
        SCOPED_TRACE(tool + " " + arguments);
        const auto [got_code, got_message] = answer(tool, arguments);
        EXPECT_EQ(got_code, code) << got_message;
        if (!message.empty()) {
            EXPECT_EQ(got_message, message);
        }
    }
}

TEST_F(Dispatcher, WithoutADocumentOnlyTheStatusAnswers) {
    run([](editor::Editor& e, gui::Window&, editor::EditorContext&) { e.current_tab.reset(); });
    EXPECT_EQ(answer("list_pages", "{}"),
              (std::pair<std::string, std::string>{"no_document", "No document is open in the app."}));
    EXPECT_EQ(answer("app_status", "{}").first, "ok");
    h.app.set_global(shell::MainWindow{std::nullopt});
    EXPECT_EQ(answer("list_pages", "{}"),
              (std::pair<std::string, std::string>{"no_document", "The app's window is not open."}));
    EXPECT_FALSE(ai_window_busy(h.app));
    EXPECT_EQ(base::json::write_compact(data("app_status")),
              R"({"documents":0,"current":null,"document":null})");
}

TEST_F(Dispatcher, PlacedTextIsOneUndoStep) {
    const model::Story& story = threaded_story();
    const model::Id id = story.id;
    const std::string before = model::story_text_lines(story.blocks);
    CallOutcome outcome = call("place_text", R"({"frame":)" + std::to_string(story.frames[0]) +
                                                 R"(,"text":"a\r\nb\n","style":"h1"})");
    const auto& ask = std::get<CallOutcome::Ask>(outcome.value);
    EXPECT_EQ(ask.request.summary, "Replace the text in frame " + std::to_string(story.frames[0]));
    // The frame is one of several the story flows through: the dialog says all of its text goes.
    ASSERT_GT(story.frames.size(), 1u);
    std::uint64_t words = 0;
    const Value listed_stories = data("list_stories");
    for (const Value& listed : listed_stories.find("stories")->items()) {
        if (listed.find("id")->as_u64() == id) words = listed.find("words")->as_u64();
    }
    ASSERT_GT(words, 1u);
    EXPECT_EQ(
        ask.request.changes,
        (std::vector<std::string>{
            "Paragraphs: 3, in the style “Title”",
            fmt::format("It replaces the whole story: {} words, in every frame it flows through", words)}));
    EXPECT_EQ(ask.request.preview, (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(ask.request.document, std::optional<std::string>("Newsletter.qrld"));
    EXPECT_TRUE(ask.request.undoable);
    const ToolResult result = run_change(std::move(outcome));
    ASSERT_TRUE(result.has_value()) << result.error().message;
    EXPECT_EQ(result->text, "The text is in the frame.");
    EXPECT_EQ(undo_label(), "Place (AI)");
    const model::Story* placed = model::find_story(document(), id);
    ASSERT_EQ(placed->blocks.size(), 3u);
    EXPECT_EQ(model::story_text_lines(placed->blocks), "a\nb\n");
    for (const auto& block : placed->blocks) EXPECT_EQ(std::get<model::Para>(block).style, "h1");
    run([](editor::Editor& e, gui::Window& w, editor::EditorContext& cx) {
        editor::step_history(e, true, w, cx);
    });
    EXPECT_EQ(model::story_text_lines(model::find_story(document(), id)->blocks), before);
}

TEST_F(Dispatcher, ReplacingCountsFirstAndAnswersTheCount) {
    const model::Story& story = threaded_story();
    const std::string frame = std::to_string(story.frames[0]);
    ASSERT_TRUE(
        run_change(call("place_text", R"({"frame":)" + frame + R"(,"text":"qx qx\nqx"})")).has_value());
    CallOutcome outcome = call("replace_text", R"({"find":"qx","replace":"y"})");
    const auto& ask = std::get<CallOutcome::Ask>(outcome.value);
    EXPECT_EQ(ask.request.changes, (std::vector<std::string>{"Matches: 3"}));
    EXPECT_EQ(ask.request.preview, (std::vector<std::string>{"Find: qx", "Replace with: y"}));
    // A pattern is said to be one: "." finds every character, not full stops.
    CallOutcome pattern = call("replace_text", R"({"find":"q[x]","replace":"","pattern":true})");
    EXPECT_EQ(
        std::get<CallOutcome::Ask>(pattern.value).request.changes,
        (std::vector<std::string>{"Matches: 3", "The find text is a search pattern (regular expression)"}));
    const ToolResult result = run_change(std::move(outcome));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->text, "Replaced 3 matches.");
    EXPECT_EQ(undo_label(), "Change all (AI)");
}

TEST_F(Dispatcher, ChangesAnswerAfterTheDocumentChangedOrTheModelRefused) {
    // Another tab comes into view between the check and the change.
    CallOutcome outcome = call("insert_pages", R"({"after":0,"count":2})");
    open(editor::testing::sample_state(), "Other");
    const std::size_t steps = tab().history().steps.size();
    EXPECT_EQ(run_change(std::move(outcome)).error(),
              (ai_bridge::ToolError{ToolErrorCode::failed, std::string(document_changed_message)}));
    EXPECT_EQ(tab().history().steps.size(), steps);

    // Every page of the document in view: the model keeps one.
    CallOutcome all = call("delete_pages", R"({"pages":[0,1,2]})");
    const ToolResult refused = run_change(std::move(all));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().code, ToolErrorCode::failed);
    EXPECT_EQ(document().pages.size(), 3u);

    const ToolResult added = run_change(call("insert_pages", R"({"count":2})"));
    EXPECT_EQ(added->text, "Added 2 pages.");
    EXPECT_EQ(document().pages.size(), 5u);
    EXPECT_EQ(undo_label(), "Add pages (AI)");
}

// An approved replacement is made off the main thread and committed only onto the stories it was
// made from: text typed meanwhile is kept, and the assistant hears that nothing was replaced.
TEST_F(Dispatcher, AnApprovedReplacementIsMadeOffTheMainThreadOnTheTextItWasMadeFrom) {
    const model::Story& story = threaded_story();
    const model::Id id = story.id;
    const std::string frame = std::to_string(story.frames[0]);
    ASSERT_TRUE(
        run_change(call("place_text", R"({"frame":)" + frame + R"(,"text":"qx qx\nqx"})")).has_value());
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed);
        CallOutcome outcome = call("replace_text", R"({"find":"qx","replace":"y"})");
        std::promise<void> let_go;
        std::shared_future<void> held = let_go.get_future().share();
        for (int i = 0; i < 8; ++i) h.app.spawn(h.app.background_spawn([held] { held.wait(); })).detach();
        auto [sender, receiver] = base::oneshot::channel<ToolResult>();
        std::get<CallOutcome::Ask>(outcome.value)
            .change(shell::ai::make_pending_call(std::move(sender)), h.app);
        h.app.run_until_idle();
        EXPECT_FALSE(receiver.try_recv().has_value()) << "the replacing waits for the background";
        EXPECT_EQ(model::story_text_lines(model::find_story(document(), id)->blocks), "qx qx\nqx");
        if (typed) {
            run([&](editor::Editor& e, gui::Window& w, editor::EditorContext& cx) {
                e.current()->caret = editor::TextCaret{std::nullopt, id, {1, 2}, {1, 2}};
                editor::text::insert_text_at_caret(e, "!", w, cx);
            });
        }
        let_go.set_value();
        const ToolResult answer = answer_of(receiver);
        if (typed) {
            EXPECT_EQ(answer.error(),
                      (ai_bridge::ToolError{ToolErrorCode::failed, std::string(document_changed_message)}));
            EXPECT_EQ(model::story_text_lines(model::find_story(document(), id)->blocks), "qx qx\nqx!");
            continue;
        }
        ASSERT_TRUE(answer.has_value()) << answer.error().message;
        EXPECT_EQ(answer->text, "Replaced 3 matches.");
        EXPECT_EQ(undo_label(), "Change all (AI)");
        run([](editor::Editor& e, gui::Window& w, editor::EditorContext& cx) {
            editor::step_history(e, true, w, cx);
        });
    }
}

TEST_F(Dispatcher, AChangeWhoseEditorIsGoneAnswersCancelled) {
    shell::ai::Change change = edit_change(StyleEdit{"h1", threaded_story().id, 0, 0}, tab().serial(), {});
    auto [sender, receiver] = base::oneshot::channel<ToolResult>();
    change(shell::ai::make_pending_call(std::move(sender)), h.app);
    EXPECT_EQ(receiver.try_recv()->error(),
              (ai_bridge::ToolError{ToolErrorCode::cancelled, "The user closed it without finishing."}));
}

TEST_F(Dispatcher, AReplacementThatNoLongerMatchesStillAnswers) {
    auto [sender, receiver] = base::oneshot::channel<ToolResult>();
    const std::size_t steps = tab().history().steps.size();
    run([&](editor::Editor& e, gui::Window& w, editor::EditorContext& cx) {
        run_edit_request({ReplaceEdit{"zzqqzz", "x", {}}, e.current()->serial(),
                          shell::ai::make_pending_call(std::move(sender))},
                         e, w, cx);
    });
    EXPECT_EQ(answer_of(receiver)->text, "Replaced 0 matches.");
    EXPECT_EQ(tab().history().steps.size(), steps);
}

// The count before the approval may pass a pattern the replacing then refuses: the assistant hears
// that nothing was replaced, not that nothing matched.
TEST_F(Dispatcher, AReplacementWhosePatternFailsAnswersFailed) {
    auto [sender, receiver] = base::oneshot::channel<ToolResult>();
    const std::size_t steps = tab().history().steps.size();
    run([&](editor::Editor& e, gui::Window& w, editor::EditorContext& cx) {
        run_edit_request({ReplaceEdit{"(", "x", {false, false, true}}, e.current()->serial(),
                          shell::ai::make_pending_call(std::move(sender))},
                         e, w, cx);
    });
    const ToolResult answer = answer_of(receiver);
    ASSERT_FALSE(answer.has_value()) << answer->text;
    EXPECT_EQ(answer.error(), (ai_bridge::ToolError{ToolErrorCode::failed, "The pattern is not valid."}));
    EXPECT_EQ(tab().history().steps.size(), steps);
}

TEST_F(Dispatcher, UndoOfTheAssistantsTextPutsTheCaretBackAndRedoAfterTheText) {
    const model::Id id = threaded_story().id;
    const model::Id other =
        document().stories[0]->id != id ? document().stories[0]->id : document().stories[1]->id;
    const auto caret = [&] {
        const auto& c = tab().caret;
        if (!c) return std::string("none");
        return std::to_string(c->story) + " at " + std::to_string(c->head.paragraph) + ":" +
               std::to_string(c->head.offset);
    };
    const auto at = [](model::Id story, std::size_t paragraph, std::size_t offset) {
        return std::to_string(story) + " at " + std::to_string(paragraph) + ":" + std::to_string(offset);
    };
    const auto put_caret = [&](model::Id story, model::TextPos pos) {
        run([&](editor::Editor& e, gui::Window&, editor::EditorContext&) {
            e.current()->caret = editor::TextCaret{std::nullopt, story, pos, pos};
        });
    };
    const auto step = [&](bool undo) {
        run([&](editor::Editor& e, gui::Window& w, editor::EditorContext& cx) {
            editor::step_history(e, undo, w, cx);
        });
    };
    const auto edit = [&](EditArgs args) {
        auto [sender, receiver] = base::oneshot::channel<ToolResult>();
        run([&](editor::Editor& e, gui::Window& w, editor::EditorContext& cx) {
            run_edit_request(
                {std::move(args), e.current()->serial(), shell::ai::make_pending_call(std::move(sender))}, e,
                w, cx);
        });
        EXPECT_TRUE(answer_of(receiver).has_value());
    };
    edit(PlaceTextEdit{"qx qx\nqx", "", id, false});
    const struct {
        const char* what;
        EditArgs edit;
        std::string redone;
    } cases[] = {
        {"placed text", PlaceTextEdit{"tail", "", id, true}, at(id, 2, 4)},
        {"replaced text", ReplaceEdit{"qx", "y", {}}, at(id, 1, 1)},
    };
    for (const auto& c : cases) {
        put_caret(id, {0, 2});
        edit(c.edit);
        put_caret(other, {0, 0});  // the user moves on before undoing
        step(true);
        EXPECT_EQ(model::story_text_lines(model::find_story(document(), id)->blocks), "qx qx\nqx") << c.what;
        EXPECT_EQ(caret(), at(id, 0, 2)) << c.what;
        step(false);
        EXPECT_EQ(caret(), c.redone) << c.what;
        step(true);
    }
}

TEST_F(Dispatcher, EveryChangeAsksInTheInterfaceLanguage) {
    const std::string frame = std::to_string(threaded_story().frames[0]);
    const std::string story = std::to_string(threaded_story().id);
    const std::string german_body = [] {
        const LanguageGuard german(texts::Language::German);
        return editor::style_display_name("body", "");
    }();
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> cases{
        {"place_text", R"({"frame":)" + frame + R"(,"text":"a","mode":"append"})",
         "Add text after the text in frame " + frame, "Text nach dem Text im Rahmen " + frame + " anfügen"},
        {"apply_paragraph_style", R"({"story":)" + story + R"(,"style":"body","first":0,"last":0})",
         "Give paragraphs 0 to 0 of story " + story + " the style “Body text”",
         "Den Absätzen 0 bis 0 von Text " + story + " das Format „" + german_body + "“ zuweisen"},
        {"insert_pages", R"({"after":1})", "Add pages after page 2", "Seiten nach Seite 2 hinzufügen"},
        {"delete_pages", R"({"pages":[2,3]})", "Delete pages and what is on them",
         "Seiten und ihren Inhalt löschen"},
        {"apply_template", R"({"pages":[1],"template":null})", "Put pages on a page template",
         "Seiten auf eine Seitenvorlage setzen"},
        {"replace_text", R"({"find":"e","replace":"e"})", "Replace in all stories",
         "In allen Texten ersetzen"},
        {"export_pdf", R"({"preset":"screen"})", "Export the document as a PDF",
         "Das Dokument als PDF exportieren"},
    };
    for (const auto& [tool, arguments, english, german] : cases) {
        SCOPED_TRACE(tool);
        for (const auto& [language, expected] :
             {std::pair{texts::Language::English, english}, std::pair{texts::Language::German, german}}) {
            const LanguageGuard guard(language);
            CallOutcome outcome = call(tool, arguments);
            const auto* ask = std::get_if<CallOutcome::Ask>(&outcome.value);
            ASSERT_NE(ask, nullptr);
            if (!expected.empty()) {
                EXPECT_EQ(ask->request.summary, expected);
            }
            EXPECT_EQ(ask->request.undoable, tool != "export_pdf");
        }
    }
}

TEST_F(Dispatcher, ReadRepliesKeepTheirKeys) {
    auto keys = [](const Value& object) {
        std::vector<std::string> out;
        for (const auto& member : object.members()) out.emplace_back(member.key());
        return out;
    };
    using Keys = std::vector<std::string>;
    EXPECT_EQ(keys((*data("list_stories").find("stories"))[0]),
              (Keys{"id", "frames", "words", "fits", "beginning"}));
    const Value pages = data("list_pages");
    EXPECT_EQ(keys(pages), (Keys{"pages", "templates"}));
    EXPECT_EQ(keys((*pages.find("pages"))[0]),
              (Keys{"index", "label", "template", "width", "height", "items"}));
    const Value frames = data("list_frames");
    const Value& list = *frames.find("frames");
    ASSERT_GT(list.size(), 0u);
    EXPECT_EQ(keys(list[0]), (Keys{"id", "kind", "page", "bounds", "story", "excerpt"}));
    bool excerpt = false;
    for (const Value& f : list.items())
        excerpt = excerpt || (f.find("excerpt")->is_string() && !f.find("excerpt")->as_string().empty());
    EXPECT_TRUE(excerpt);
    EXPECT_EQ(keys(*data("app_status").find("document")),
              (Keys{"name", "pages", "stories", "overset", "print_check", "missing_fonts"}));
    EXPECT_EQ(keys(data("list_styles")), (Keys{"paragraph_styles", "character_styles"}));
    EXPECT_EQ(keys(data("get_story_text", R"({"story":)" + std::to_string(threaded_story().id) + "}")),
              (Keys{"story", "blocks", "text"}));
    EXPECT_EQ(keys(data("check_spelling")), (Keys{"findings"}));
}

TEST_F(Dispatcher, TheHostListsTheCatalogue) {
    AppAiHost host;
    EXPECT_EQ(host.tools().size(), 14u);
    EXPECT_FALSE(host.window_busy(h.app));
}

// The newsletter with one story more, in no frame, made of these blocks; the story's id.
model::Id open_with_extra_story(Dispatcher& d, model::BlockList blocks) {
    auto state = layout::samples::build_sample_document(static_cast<std::size_t>(
        std::find(layout::samples::sample_ids.begin(), layout::samples::sample_ids.end(), "newsletter") -
        layout::samples::sample_ids.begin()));
    model::Story extra;
    extra.id = state.layout.next_id++;
    extra.blocks = std::move(blocks);
    const model::Id id = extra.id;
    state.layout.stories.push_back(base::Cow<model::Story>(std::move(extra)));
    d.open(std::move(state), "Big");
    return id;
}

// The same with `count` copies of `para`.
model::Id open_with_extra_story(Dispatcher& d, std::size_t count, const model::Para& para) {
    return open_with_extra_story(d, model::BlockList(count, model::Block(para)));
}

TEST_F(Dispatcher, PlacedTextMayBringTheStoriesToTwoMillionBlocksButNoFurther) {
    const model::Story& story = threaded_story();
    const std::size_t others = doc_format::block_count(document()) - story.blocks.size();
    // Replacing the threaded story's text leaves room for one paragraph exactly.
    (void)open_with_extra_story(*this, doc_format::max_blocks - 1 - others, model::Para{});
    const std::string frame = std::to_string(threaded_story().frames[0]);
    EXPECT_EQ(answer("place_text", R"({"frame":)" + frame + R"(,"text":"one"})").first, "ask");
    EXPECT_EQ(answer("place_text", R"({"frame":)" + frame + R"(,"text":"one\ntwo"})"),
              (std::pair<std::string, std::string>{"too_large", "The text is too long for this document."}));
}

// A replacement is refused before anyone is asked when the document would then hold more blocks
// than it may (it would no longer open) or gain more text than place_text may place at once.
TEST_F(Dispatcher, AReplacementMayBringTheTextToItsBoundsButNoFurther) {
    const std::pair<std::string, std::string> too_large{
        "too_large", "The replacements would make the text too long for this document."};
    model::Para word;
    word.runs.push_back(model::Run{"zqqqqqqqqq", {}, {}, {}, {}});
    // A thousand paragraphs of ten characters, and empty ones up to 1000 blocks short of the limit.
    (void)open_with_extra_story(*this, 1000, word);
    const std::size_t others = doc_format::block_count(document());
    model::BlockList blocks(doc_format::max_blocks - others, model::Block(model::Para{}));
    for (std::size_t i = 0; i < 1000; ++i) blocks.make_mut(i) = word;
    (void)open_with_extra_story(*this, std::move(blocks));
    ASSERT_EQ(doc_format::block_count(document()), doc_format::max_blocks - 1000);

    const auto replacing = [&](std::string_view replacement, bool pattern) {
        Value arguments = Value::object(3);
        arguments.insert("find", pattern ? "zq+" : "zqqqqqqqqq");
        arguments.insert("replace", std::string(replacement));
        arguments.insert("pattern", pattern);
        std::string written;
        base::json::write_compact(arguments, written);
        return answer("replace_text", written);
    };
    // One line break a match reaches the limit; two pass it.
    EXPECT_EQ(replacing("\n", false).first, "ask");
    EXPECT_EQ(replacing("\n\n", false), too_large);
    // 200 characters more a match reach 200000; 201 pass it.
    EXPECT_EQ(replacing(std::string(210, 'x'), false).first, "ask");
    EXPECT_EQ(replacing(std::string(211, 'x'), false), too_large);
    // The groups count as they are filled in: "$0" is ten characters here, not two.
    std::string copies;
    for (int i = 0; i < 21; ++i) copies += "$0";
    EXPECT_EQ(replacing(copies, true).first, "ask");
    EXPECT_EQ(replacing(copies + "$0", true), too_large);
}

TEST_F(Dispatcher, AReplyPastSixtyFourMebibytesIsRefused) {
    model::Para para;
    model::Run run;
    run.text.assign(std::size_t{1} << 20, 'x');
    para.runs.push_back(std::move(run));
    const std::size_t paragraphs = (most_reply_bytes >> 20) + 1;
    const model::Id big = open_with_extra_story(*this, paragraphs, para);
    EXPECT_EQ(answer("get_story_text", R"({"story":)" + std::to_string(big) + "}"),
              (std::pair<std::string, std::string>{
                  "too_large", "The answer is too large; ask for one page or one story at a time."}));
    // A story within the size answers.
    EXPECT_EQ(answer("get_story_text", R"({"story":)" + std::to_string(threaded_story().id) + "}").first,
              "ok");
}

TEST_F(Dispatcher, TheStatusCarriesThePrintCheckAndTheMissingFonts) {
    auto state = layout::samples::build_sample_document(static_cast<std::size_t>(
        std::find(layout::samples::sample_ids.begin(), layout::samples::sample_ids.end(), "newsletter") -
        layout::samples::sample_ids.begin()));
    ASSERT_FALSE(state.layout.stories.empty());
    auto& para = std::get<model::Para>(state.layout.stories.make_mut(0).make_mut().blocks.make_mut(0));
    ASSERT_FALSE(para.runs.empty());
    para.runs[0].props->font = model::FontRequest{"Nowhere Sans", 400, false, 100};
    open(std::move(state), "Fonts");
    const Value status = *data("app_status").find("document");
    const Value& fonts = *status.find("missing_fonts");
    ASSERT_TRUE(fonts.is_array());
    std::vector<std::string> families;
    for (const Value& f : fonts.items()) families.emplace_back(f.as_string());
    EXPECT_EQ(std::count(families.begin(), families.end(), "Nowhere Sans"), 1);
    const Value& checked = *status.find("print_check");
    ASSERT_TRUE(checked.is_array());
    std::size_t missing_font_findings = 0;
    for (const Value& finding : checked.items()) {
        std::vector<std::string> keys;
        for (const auto& member : finding.members()) keys.emplace_back(member.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"kind", "page", "item", "error"}));
        if (finding.find("kind")->as_string() == "missing_font") ++missing_font_findings;
    }
    EXPECT_GE(missing_font_findings, families.size());
}

}  // namespace
}  // namespace quirel_app::ai
