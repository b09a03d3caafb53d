#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "gui/div.hpp"
#include "gui_kit/panels.hpp"
#include "gui_kit/tests/kit_harness.hpp"

namespace gui_kit {
namespace {

gui::AnyElement blank(gui::Window&, gui::Context<testing::FunctionView>&) {
    return gui::div().size_full().into_element();
}

gui::Task<void> save_as(gui::App& app, gui::WindowId window, std::vector<SavePanelResult>& results) {
    results.push_back(co_await prompt_for_new_path(app, window, {"/tmp", "Untitled.qrld", ""}));
}

TEST(Panels, TheSavePanelsScriptedAnswerReachesTheWaitingTask) {
    testing::KitHarness h(blank);
    auto script = std::make_shared<ScriptedPanels>();
    set_panel_backend(h.app, script);
    std::vector<SavePanelResult> results;
    h.app.spawn(save_as(h.app, h.window_id, results)).detach();
    h.app.run_until_idle();
    ASSERT_EQ(script->requests().size(), 1u);
    const auto& asked = std::get<SavePanelOptions>(script->requests()[0]);
    EXPECT_EQ(asked.suggested_name, "Untitled.qrld");
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(script->answer_save(SavePanelResult(std::filesystem::path("/tmp/Book.qrld"))));
    h.app.run_until_idle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], SavePanelResult(std::filesystem::path("/tmp/Book.qrld")));
    // A scripted cancel answers at once.
    script->script_save(SavePanelResult(std::nullopt));
    h.app.spawn(save_as(h.app, h.window_id, results)).detach();
    h.app.run_until_idle();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], SavePanelResult(std::nullopt));
}

TEST(Panels, ADroppedTaskIgnoresItsLateAnswerAndAnUnansweredPanelIsAnError) {
    testing::KitHarness h(blank);
    auto script = std::make_shared<ScriptedPanels>();
    set_panel_backend(h.app, script);
    std::vector<SavePanelResult> results;
    {
        auto task = h.app.spawn(save_as(h.app, h.window_id, results));
        h.app.run_until_idle();
    }
    script->answer_save(SavePanelResult(std::filesystem::path("/tmp/x.qrld")));
    h.app.run_until_idle();
    EXPECT_TRUE(results.empty());

    std::optional<PromptResult> answer;
    auto ask = [&]() -> gui::Task<void> { answer = co_await prompt(h.app, h.window_id, PromptOptions{}); };
    auto [waiting, responder] = make_answer<PromptResult>(h.app);
    responder.reset();
    auto take = [&, w = std::move(waiting)]() mutable -> gui::Task<void> { answer = co_await std::move(w); };
    h.app.spawn(take()).detach();
    h.app.run_until_idle();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, PromptResult(std::unexpected(PanelError{})));
    EXPECT_EQ(answer->error().to_string(), "the panel went away unanswered");
    (void)ask;
}

TEST(Panels, TheDrawnPromptAnswersWithThePressedButton) {
    testing::KitHarness h(blank, {600, 400});
    std::optional<PromptResult> answer;
    PromptOptions options{PromptLevel::Warning,
                          "Go back to the saved version?",
                          std::nullopt,
                          {{PromptButton::Kind::Ok, "Go Back"}, {PromptButton::Kind::Cancel, "Cancel"}}};
    auto ask = [&]() -> gui::Task<void> { answer = co_await prompt(h.app, h.window_id, options); };
    h.app.spawn(ask()).detach();
    h.app.run_until_idle();
    ASSERT_TRUE(h.input().click("prompt-button-0"));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, PromptResult(0));
    EXPECT_EQ(open_dialog_count(h.app, h.window_id), 0u);
    // Escape is the cancel button.
    answer.reset();
    h.app.spawn(ask()).detach();
    h.app.run_until_idle();
    h.input().press("escape");
    EXPECT_EQ(answer, PromptResult(1));
}

TEST(Panels, TheDrawnSavePanelAsksBeforeReplacingAFile) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("gui_kit_panel_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    { std::ofstream(folder / "Taken.qrld") << "x"; }
    testing::KitHarness h(blank, {700, 600});
    std::vector<SavePanelResult> results;
    auto ask = [&]() -> gui::Task<void> {
        results.push_back(
            co_await prompt_for_new_path(h.app, h.window_id, {folder, "Taken.qrld", "Replace it?"}));
    };
    h.app.spawn(ask()).detach();
    h.app.run_until_idle();
    auto in = h.input();
    ASSERT_TRUE(in.click("panel-ok"));
    EXPECT_TRUE(results.empty());
    EXPECT_NE(h.window().frame_record().dump().find("Replace it?"), std::string::npos);
    ASSERT_TRUE(in.click("panel-ok"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], SavePanelResult(folder / "Taken.qrld"));
    std::filesystem::remove_all(folder);
}

TEST(Panels, TheSavePanelsExtensionRuleAppliesBeforeTheReplaceQuestion) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("gui_kit_panel_ext_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    { std::ofstream(folder / "Brochure.qrld") << "x"; }
    testing::KitHarness h(blank, {700, 600});
    std::vector<SavePanelResult> results;
    auto ask = [&]() -> gui::Task<void> {
        results.push_back(co_await prompt_for_new_path(h.app, h.window_id,
                                                       {folder, "Brochure.txt", "Replace it?", "qrld"}));
    };
    h.app.spawn(ask()).detach();
    h.app.run_until_idle();
    auto in = h.input();
    ASSERT_TRUE(in.click("panel-ok"));
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(in.click("panel-ok"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], SavePanelResult(folder / "Brochure.qrld"));
    std::filesystem::remove_all(folder);

    const std::pair<const char*, const char*> names[] = {
        {"Brochure.QRLD", "Brochure.QRLD"}, {"Brochure.txt", "Brochure.qrld"}, {"Brochure", "Brochure.qrld"},
        {"a.b.Qrld", "a.b.Qrld"},           {"report.docx", "report.qrld"},
    };
    for (const auto& [typed, saved] : names) EXPECT_EQ(with_extension(typed, "qrld"), saved) << typed;
    EXPECT_EQ(with_extension("notes.txt", ""), "notes.txt");
}

TEST(Panels, TheDrawnOpenPanelConfirmsWithItsPromptAndAnswersTheChosenFile) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("gui_kit_open_panel_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    { std::ofstream(folder / "Chosen.qrld") << "x"; }
    testing::KitHarness h(blank, {700, 600});
    std::vector<OpenPanelResult> results;
    auto ask = [&]() -> gui::Task<void> {
        results.push_back(
            co_await prompt_for_paths(h.app, h.window_id, {true, false, false, "Open", folder}));
    };
    h.app.spawn(ask()).detach();
    h.app.run_until_idle();
    const gui::FrameNode* confirm = h.window().frame_record().find("panel-ok");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->label, "Open");
    auto in = h.input();
    // Nothing chosen yet: confirming does nothing.
    ASSERT_TRUE(in.click("panel-ok"));
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(in.click("panel-entry-0"));
    ASSERT_TRUE(in.click("panel-ok"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], OpenPanelResult(std::vector<std::filesystem::path>{folder / "Chosen.qrld"}));
    std::filesystem::remove_all(folder);
}

// A folder of its own for one test: "Sub" with "Inner.qrld" in it, and "Top.qrld".
struct PanelFolder {
    std::filesystem::path root;
    explicit PanelFolder(std::string_view name)
        : root(std::filesystem::temp_directory_path() /
               (std::string(name) + "_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root / "Sub");
        std::ofstream(root / "Sub" / "Inner.qrld") << "x";
        std::ofstream(root / "Top.qrld") << "x";
    }
    ~PanelFolder() { std::filesystem::remove_all(root); }
    // "File 0000.qrld" and on.
    void add_files(int count) const {
        for (int i = 0; i < count; ++i) {
            const std::string number = std::to_string(10000 + i).substr(1);
            std::ofstream(root / ("File " + number + ".qrld")) << "x";
        }
    }
};

struct DrawnFilePanels : ::testing::Test {
    testing::KitHarness h{blank, {700, 600}};
    std::vector<OpenPanelResult> opened;
    std::vector<SavePanelResult> saved;

    // Coroutines of their own, their arguments kept in their frames.
    static gui::Task<void> open_in(gui::App& app, gui::WindowId window, std::filesystem::path folder,
                                   std::vector<OpenPanelResult>& out) {
        out.push_back(
            co_await prompt_for_paths(app, window, {true, false, false, "Open", std::move(folder)}));
    }
    static gui::Task<void> save_in(gui::App& app, gui::WindowId window, std::filesystem::path folder,
                                   std::string name, std::vector<SavePanelResult>& out) {
        out.push_back(
            co_await prompt_for_new_path(app, window, {std::move(folder), std::move(name), "Replace it?"}));
    }
    void ask_open(std::filesystem::path folder) {
        h.app.spawn(open_in(h.app, h.window_id, std::move(folder), opened)).detach();
        h.app.run_until_idle();
    }
    void ask_save(std::filesystem::path folder, std::string name) {
        h.app.spawn(save_in(h.app, h.window_id, std::move(folder), std::move(name), saved)).detach();
        h.app.run_until_idle();
    }
    // Two presses on the same place within the double-click time.
    bool double_click(std::string_view id) {
        h.clock->advance(std::chrono::seconds(1));  // apart from any click before
        return h.input().click(id) && h.input().click(id);
    }
    void type_path(std::string_view text) {
        ASSERT_TRUE(h.input().click("panel-path"));
        h.input().press("a", {.control = true});
        h.window().dispatch_text_input({std::string(text)}, h.app);
        h.input().press("enter");
    }
    std::string shown_entries() { return testing::texts_under(h.window(), "panel-entries"); }
};

TEST_F(DrawnFilePanels, DoubleClicksEnterFoldersAndOpenFilesAndEnterConfirmsAChoice) {
    PanelFolder folder("gui_kit_panel_clicks");
    ask_open(folder.root);
    EXPECT_EQ(shown_entries(), "Sub|Top.qrld");
    ASSERT_TRUE(double_click("panel-entry-0"));
    EXPECT_EQ(shown_entries(), "Inner.qrld");
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(double_click("panel-entry-0"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0],
              OpenPanelResult(std::vector<std::filesystem::path>{folder.root / "Sub" / "Inner.qrld"}));

    // A panel that names no folder starts where the last one was confirmed.
    ask_open({});
    EXPECT_EQ(shown_entries(), "Inner.qrld");
    h.clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(h.input().click("panel-entry-0"));
    EXPECT_TRUE(h.window().frame_record().find("panel-entry-0")->states.selected);
    h.input().press("enter");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], opened[0]);
    EXPECT_EQ(open_dialog_count(h.app, h.window_id), 0u);
}

// A quick triple click on a file, handled before the next frame: the double click opens the file and
// closes the panel, and the third press still finds the panel's row in the last frame. It must not
// take the focus back into the panel that is gone, where the keys that follow would reach nothing.
TEST_F(DrawnFilePanels, AClickOnAPanelAlreadyClosedLeavesTheFocusWhereThePanelGaveItBack) {
    PanelFolder folder("gui_kit_panel_closed");
    ask_open(folder.root);
    ASSERT_FALSE(h.window().focused() == std::nullopt);  // the panel's, the window had none before
    const gui::Point row = h.bounds("panel-entry-1")->center();
    h.clock->advance(std::chrono::seconds(1));
    for (int press = 0; press < 3; ++press) {
        h.window().dispatch_mouse(gui::MouseDownEvent{gui::MouseButton::Left, row, {}, 1, std::nullopt},
                                  h.app);
        h.window().dispatch_mouse(gui::MouseUpEvent{gui::MouseButton::Left, row, {}, 1}, h.app);
    }
    EXPECT_EQ(open_dialog_count(h.app, h.window_id), 0u);
    EXPECT_EQ(h.window().focused(), std::nullopt);
    h.app.run_until_idle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], OpenPanelResult(std::vector<std::filesystem::path>{folder.root / "Top.qrld"}));
}

TEST_F(DrawnFilePanels, ATypedOrPastedPathIsEnteredOrOpened) {
    PanelFolder folder("gui_kit_panel_path");
    ask_open(folder.root / "Sub");
    // The field takes the row beside the Up button, so a long path can be read and typed.
    const auto field = h.input().bounds_of("panel-path");
    const auto entries = h.input().bounds_of("panel-entries");
    ASSERT_TRUE(field && entries);
    EXPECT_GT(field->size.width, entries->size.width * 0.75f);
    type_path((folder.root / "missing").string());
    EXPECT_EQ(shown_entries(), "Inner.qrld") << "a path that is no folder leaves the panel where it was";
    EXPECT_EQ(testing::texts_under(h.window(), "panel-notice"),
              "There is no file or folder at " + (folder.root / "missing").string() + ".");
    type_path("..");
    EXPECT_EQ(shown_entries(), "Sub|Top.qrld");
    EXPECT_EQ(testing::texts_under(h.window(), "panel-notice"), "(no panel-notice)")
        << "the folder entered is read";
    type_path("Top.qrld");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], OpenPanelResult(std::vector<std::filesystem::path>{folder.root / "Top.qrld"}));
}

// A path typed into either field of a save panel names the file to write: the panel confirms with
// it as with a name, a folder typed is entered, and a folder that is not there is said so at once,
// with the panel still open, rather than by a write failing after it.
TEST_F(DrawnFilePanels, ASavePanelTakesATypedPathToAFileAndEntersATypedFolder) {
    PanelFolder folder("gui_kit_panel_save_typed");
    using Typing = std::function<void(const std::filesystem::path&)>;
    const Typing in_path_field = [&](const std::filesystem::path& typed) { type_path(typed.string()); };
    const Typing in_name_field = [&](const std::filesystem::path& typed) {
        ASSERT_TRUE(h.input().click("panel-name"));
        h.input().press("a", {.control = true});
        h.window().dispatch_text_input({typed.string()}, h.app);
        h.input().press("enter");
    };
    struct Case {
        const char* what;
        Typing type;
        std::filesystem::path typed;
    };
    const Case cases[] = {
        {"a new file in another folder, in the path field", in_path_field, folder.root / "Sub" / "New.qrld"},
        {"a new file in another folder, in the name field", in_name_field,
         folder.root / "Sub" / "Named.qrld"},
        {"a file of the folder shown, by its name in the path field", in_path_field, "Plain.qrld"},
    };
    for (const auto& c : cases) {
        ask_save(folder.root, "Untitled.qrld");
        c.type(c.typed);
        ASSERT_EQ(saved.size(), 1u) << c.what;
        const auto expected = c.typed.is_absolute() ? c.typed : folder.root / c.typed;
        EXPECT_EQ(saved[0], SavePanelResult(expected)) << c.what;
        EXPECT_EQ(open_dialog_count(h.app, h.window_id), 0u) << c.what;
        saved.clear();
    }

    // An existing file typed as a path is asked about first, as a name is.
    ask_save(folder.root / "Sub", "Untitled.qrld");
    type_path((folder.root / "Top.qrld").string());
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(testing::texts_under(h.window(), "panel-replace"), "Replace it?");
    ASSERT_TRUE(h.input().click("panel-ok"));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], SavePanelResult(folder.root / "Top.qrld"));

    // A folder that is not there, typed in either field: the panel stays and says so.
    saved.clear();
    for (const Typing& type : {in_path_field, in_name_field}) {
        ask_save(folder.root, "Untitled.qrld");
        type(folder.root / "missing" / "Lost.qrld");
        EXPECT_TRUE(saved.empty());
        EXPECT_EQ(open_dialog_count(h.app, h.window_id), 1u);
        EXPECT_EQ(testing::texts_under(h.window(), "panel-notice"),
                  "There is no folder " + (folder.root / "missing").string() + " to save into.");
        h.input().press("escape");
        saved.clear();
    }

    // A folder typed as the name is entered, and nothing is written next to it.
    ask_save(folder.root, "Untitled.qrld");
    in_name_field("Sub");
    EXPECT_EQ(shown_entries(), "Inner.qrld");
    EXPECT_TRUE(saved.empty());
    h.input().press("enter");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], SavePanelResult(folder.root / "Sub" / "Untitled.qrld"));
}

TEST_F(DrawnFilePanels, TheSavePanelTakesTypingAndEnterButReplacingTakesAClick) {
    PanelFolder folder("gui_kit_panel_enter");
    ask_save(folder.root, "Untitled.qrld");
    // The name field has the focus at once.
    h.input().press("a", {.control = true});
    h.window().dispatch_text_input({"Flyer.qrld"}, h.app);
    h.input().press("enter");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], SavePanelResult(folder.root / "Flyer.qrld"));

    ask_save(folder.root, "Top.qrld");
    h.input().press("enter");
    EXPECT_NE(h.window().frame_record().dump().find("Replace it?"), std::string::npos);
    h.input().press("enter");
    EXPECT_EQ(saved.size(), 1u) << "Enter does not replace a file";
    ASSERT_TRUE(h.input().click("panel-ok"));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1], SavePanelResult(folder.root / "Top.qrld"));

    // Asked about one file, the user names another: Enter saves that one.
    ask_save(folder.root, "Top.qrld");
    h.input().press("enter");
    h.input().press("a", {.control = true});
    h.window().dispatch_text_input({"Other.qrld"}, h.app);
    h.input().press("enter");
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[2], SavePanelResult(folder.root / "Other.qrld"));

    // A double-clicked file is the one to save over, after the question.
    ask_save(folder.root / "Sub", "Untitled.qrld");
    ASSERT_TRUE(double_click("panel-entry-0"));
    EXPECT_NE(h.window().frame_record().dump().find("Replace it?"), std::string::npos);
    EXPECT_EQ(saved.size(), 3u);
}

gui::Task<void> place_in(gui::App& app, gui::WindowId window, std::filesystem::path at,
                         std::vector<OpenPanelResult>& results) {
    OpenPanelOptions options(true, false, false, std::string("Place"), std::move(at),
                             std::string("Place Picture"), std::vector<std::string>{"png", "jpg"});
    results.push_back(co_await prompt_for_paths(app, window, std::move(options)));
}

// A panel says what it is for and lists the kinds it takes until all files are asked for; the folder
// it was left in is where the next start's first panel begins.
TEST_F(DrawnFilePanels, APanelHasItsTitleListsItsKindsAndRemembersItsFolderAcrossStarts) {
    PanelFolder folder("gui_kit_panel_kinds");
    std::ofstream(folder.root / "Photo.PNG") << "x";
    std::ofstream(folder.root / "log.txt") << "x";
    std::ofstream(folder.root / "LICENSE") << "x";
    const std::filesystem::path memory = folder.root / "Sub" / "last-folder.txt";
    const auto place = [&](testing::KitHarness& harness, std::filesystem::path in,
                           std::vector<OpenPanelResult>& out) {
        set_panel_backend(harness.app, std::make_shared<DrawnPanels>(memory));
        harness.app.spawn(place_in(harness.app, harness.window_id, std::move(in), out)).detach();
        harness.app.run_until_idle();
    };
    place(h, folder.root, opened);
    EXPECT_EQ(testing::texts_under(h.window(), "panel-title"), "Place Picture");
    EXPECT_EQ(shown_entries(), "Sub|Photo.PNG");
    ASSERT_TRUE(h.input().click("panel-all-files"));
    EXPECT_EQ(shown_entries(), "Sub|LICENSE|log.txt|Photo.PNG|Top.qrld");
    ASSERT_TRUE(double_click("panel-entry-0"));
    ASSERT_TRUE(h.input().click("panel-cancel"));
    EXPECT_FALSE(std::filesystem::exists(memory)) << "a cancelled panel leaves the folder it was in";
    place(h, folder.root, opened);
    h.clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(double_click("panel-entry-1"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], OpenPanelResult(std::vector<std::filesystem::path>{folder.root / "Photo.PNG"}));
    struct stat kept {};
    ASSERT_EQ(::stat(memory.c_str(), &kept), 0);
    EXPECT_EQ(kept.st_mode & 0777, 0600u) << "the folders the user works in are theirs to know";

    // The next start: a new application whose first panel names no folder.
    testing::KitHarness next{blank, {700, 600}};
    std::vector<OpenPanelResult> later;
    place(next, {}, later);
    EXPECT_EQ(testing::texts_under(next.window(), "panel-entries"), "Sub|Photo.PNG");
    EXPECT_EQ(panel_title("Save As\xE2\x80\xA6"), "Save As");
    EXPECT_TRUE(of_kinds("a/B.JPG", {"jpg"}));
    EXPECT_FALSE(of_kinds("LICENSE", {"jpg"}));
}

// The panel of a sheet that takes several documents (a book's chapters): a typed path is the
// choice, whatever was clicked before it, and it is taken though it is of no kind the panel lists.
TEST_F(DrawnFilePanels, APanelOfSeveralFilesTakesTheTypedPathOverTheClickedOnes) {
    PanelFolder folder("gui_kit_panel_several");
    std::ofstream(folder.root / "Notes.txt") << "x";
    const auto ask = [](gui::App& app, gui::WindowId window, std::filesystem::path at,
                        std::vector<OpenPanelResult>& out) -> gui::Task<void> {
        OpenPanelOptions options(true, false, true, std::nullopt, std::move(at), std::string("Add documents"),
                                 std::vector<std::string>{"qrld"});
        out.push_back(co_await prompt_for_paths(app, window, std::move(options)));
    };
    for (const auto& typed : {folder.root / "Sub" / "Inner.qrld", folder.root / "Notes.txt"}) {
        h.app.spawn(ask(h.app, h.window_id, folder.root, opened)).detach();
        h.app.run_until_idle();
        h.clock->advance(std::chrono::seconds(1));
        ASSERT_TRUE(h.input().click("panel-entry-1"));  // Top.qrld
        type_path(typed.string());
        ASSERT_EQ(opened.size(), 1u) << typed;
        EXPECT_EQ(opened[0], OpenPanelResult(std::vector<std::filesystem::path>{typed}));
        opened.clear();
    }
}

// A name longer than the panel is wide stays on its row's one line, inside the list.
TEST_F(DrawnFilePanels, ALongNameKeepsToItsRow) {
    PanelFolder folder("gui_kit_panel_long");
    const std::string name = std::string(150, 'A') + " the chapter that goes on and on.qrld";
    std::ofstream(folder.root / name) << "x";
    ask_open(folder.root);
    const gui::FrameNode* text = nullptr;
    for (const auto& node : h.window().frame_record().nodes)
        if (node.text == name) text = &node;
    ASSERT_NE(text, nullptr);
    const auto list = h.bounds("panel-entries");
    ASSERT_TRUE(list.has_value());
    EXPECT_LE(text->bounds.size.height, 24.0f);
    EXPECT_LE(text->bounds.right(), list->right());
}

// A folder that cannot be listed says why instead of looking empty.
TEST_F(DrawnFilePanels, AFolderThatCannotBeReadSaysWhy) {
    PanelFolder folder("gui_kit_panel_unreadable");
    ask_open(folder.root / "gone");
    EXPECT_EQ(shown_entries(), "");
    EXPECT_EQ(testing::texts_under(h.window(), "panel-notice"),
              "This folder can’t be read: No such file or directory.");
    type_path(folder.root.string());
    EXPECT_EQ(shown_entries(), "Sub|Top.qrld");
    EXPECT_EQ(testing::texts_under(h.window(), "panel-notice"), "(no panel-notice)");
    if (::geteuid() == 0) return;  // the owner of every file reads any folder
    std::filesystem::permissions(folder.root / "Sub", std::filesystem::perms::none);
    type_path((folder.root / "Sub").string());
    EXPECT_EQ(testing::texts_under(h.window(), "panel-notice"),
              "This folder can’t be read: Permission denied.");
    std::filesystem::permissions(folder.root / "Sub", std::filesystem::perms::owner_all);
}

// A home folder of thousands of files builds only the rows in view, each frame, and scrolling the
// list brings the later ones, which take their clicks as any row does.
TEST_F(DrawnFilePanels, AFolderOfThousandsOfFilesBuildsTheRowsInView) {
    PanelFolder folder("gui_kit_panel_many");
    folder.add_files(2000);
    ask_open(folder.root);
    const auto built = [&] {
        std::vector<std::string> rows;
        for (std::size_t n = 0; n <= 2002; ++n)
            if (h.window().frame_record().find("panel-entry-" + std::to_string(n)))
                rows.push_back(std::to_string(n));
        return rows;
    };
    const auto first = built();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "0");
    EXPECT_LT(first.size(), 20u);
    EXPECT_TRUE(shown_entries().starts_with("Sub|File 0000.qrld|File 0001.qrld"));

    const gui::Point inside = h.bounds("panel-entries")->center();
    h.input().move_to(inside);
    h.input().scroll(inside, {0, -1000});
    h.app.run_until_idle();
    const auto later = built();
    ASSERT_FALSE(later.empty());
    EXPECT_LT(later.size(), 20u);
    EXPECT_GT(std::stoul(later.front()), 500u);
    const std::string row = "panel-entry-" + later[1];
    ASSERT_TRUE(double_click(row));
    ASSERT_EQ(opened.size(), 1u);
    const std::string number = std::to_string(10000 + std::stoul(later[1]) - 1).substr(1);
    EXPECT_EQ(opened[0], OpenPanelResult(
                             std::vector<std::filesystem::path>{folder.root / ("File " + number + ".qrld")}));

    // Another folder opens at its top, not where the list of the last one was scrolled to.
    for (int i = 0; i < 300; ++i)
        std::ofstream(folder.root / "Sub" / ("Inner " + std::to_string(1000 + i) + ".qrld")) << "x";
    ask_open(folder.root);
    EXPECT_EQ(built().front(), "0");
    h.input().move_to(inside);
    h.input().scroll(inside, {0, -200});
    h.app.run_until_idle();
    ASSERT_GT(std::stoul(built().front()), 100u);
    type_path((folder.root / "Sub").string());
    h.app.run_until_idle();
    ASSERT_FALSE(built().empty());
    EXPECT_EQ(built().front(), "0");
    EXPECT_TRUE(shown_entries().starts_with("Inner 1000.qrld"));
}

// An open panel has the focus on its list, not on a field: what the user types there goes into the
// path field, in place of the folder shown, and Enter opens it, as it would typed into the field.
TEST_F(DrawnFilePanels, TypingInAnOpenPanelGoesIntoItsPathField) {
    PanelFolder folder("gui_kit_panel_typing");
    const auto path_field = [&] { return h.window().frame_record().find("panel-path"); };
    struct Case {
        const char* what;
        bool click_first;
        std::vector<std::string> typed;
        std::filesystem::path opens;
    };
    const std::vector<Case> cases = {
        {"typed at once", false, {"Top.qrld"}, "Top.qrld"},
        {"in pieces, as keys come", false, {"S", "ub/", "Inner.qrld"}, "Sub/Inner.qrld"},
        {"after a click on a row", true, {"Sub/Inner.qrld"}, "Sub/Inner.qrld"},
    };
    for (const Case& c : cases) {
        ask_open(folder.root);
        h.clock->advance(std::chrono::seconds(1));
        if (c.click_first) {
            ASSERT_TRUE(h.input().click("panel-entry-1")) << c.what;
        }
        ASSERT_NE(path_field(), nullptr);
        EXPECT_FALSE(path_field()->states.focused) << c.what;
        for (const auto& piece : c.typed) {
            h.window().dispatch_text_input({piece}, h.app);
            h.app.run_until_idle();
        }
        std::string joined;
        for (const auto& piece : c.typed) joined += piece;
        EXPECT_EQ(path_field()->value, joined) << c.what;
        EXPECT_TRUE(path_field()->states.focused) << c.what;
        h.input().press("enter");
        ASSERT_EQ(opened.size(), 1u) << c.what;
        EXPECT_EQ(opened[0], OpenPanelResult(std::vector<std::filesystem::path>{folder.root / c.opens}))
            << c.what;
        opened.clear();
    }
}

// Names are listed as people read them: numbers by their value, letters whatever their case.
TEST_F(DrawnFilePanels, NamesAreListedByNumberAndLetterWhateverTheirCase) {
    PanelFolder folder("gui_kit_panel_order");
    for (const char* name : {"Folder 10", "Folder 2", "folder 3"})
        std::filesystem::create_directories(folder.root / name);
    for (const char* name : {"banana.qrld", "Apple.qrld", "Chapter 10.qrld", "Chapter 9.qrld", "apple.qrld"})
        std::ofstream(folder.root / name) << "x";
    ask_open(folder.root);
    EXPECT_EQ(shown_entries(),
              "Folder 2|folder 3|Folder 10|Sub|Apple.qrld|apple.qrld|banana.qrld|Chapter 9.qrld|Chapter "
              "10.qrld|Top.qrld");
}

// A home folder that is not there (HOME=/nonexistent, as for a system user) is not where the first
// panel opens: the nearest folder above it that is there is.
TEST_F(DrawnFilePanels, AMissingHomeFolderOpensTheNearestFolderAboveIt) {
    PanelFolder folder("gui_kit_panel_no_home");
    const char* was = std::getenv("HOME");
    const std::string kept = was ? was : "";
    ::setenv("HOME", (folder.root / "gone" / "deeper").c_str(), 1);
    ask_open({});
    EXPECT_EQ(shown_entries(), "Sub|Top.qrld");
    EXPECT_EQ(testing::texts_under(h.window(), "panel-notice"), "(no panel-notice)");
    if (was) {
        ::setenv("HOME", kept.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}

// The list's bar: its thumb dragged past the list's foot brings the last entries, the drag ends with
// the button, and a press on the track above the thumb goes back a list's height.
TEST_F(DrawnFilePanels, TheListsBarDragsToTheLastEntriesAndAPressAboveItGoesBackAPage) {
    PanelFolder folder("gui_kit_panel_bar");
    folder.add_files(2000);
    ask_open(folder.root);
    const gui::Bounds list = *h.bounds("panel-entries");
    const auto thumb = [&] { return *h.bounds("panel-entries-bar-thumb"); };
    const auto mouse = [&](const gui::MouseEvent& e) {
        std::visit([&](const auto& event) { h.window().dispatch_mouse(event, h.app); }, e);
        h.app.run_until_idle();
        h.redraw();
    };
    const gui::Point grip = thumb().center();
    EXPECT_LT(thumb().size.height, 20.0f) << "a sliver of a long list";
    mouse(gui::MouseDownEvent{gui::MouseButton::Left, grip, {}, 1, std::nullopt});
    mouse(gui::MouseMoveEvent{{grip.x - 200, list.bottom() + 80}, gui::MouseButton::Left, {}});
    EXPECT_TRUE(shown_entries().ends_with("File 1999.qrld|Top.qrld")) << shown_entries();
    EXPECT_NEAR(thumb().bottom(), list.bottom(), 1.0f);
    mouse(gui::MouseUpEvent{gui::MouseButton::Left, {grip.x - 200, list.bottom() + 80}, {}, 1});
    mouse(gui::MouseMoveEvent{grip, std::nullopt, {}});
    EXPECT_TRUE(shown_entries().ends_with("File 1999.qrld|Top.qrld")) << "the drag ended with the button";

    const gui::Point above{thumb().center().x, list.top() + 40};
    mouse(gui::MouseDownEvent{gui::MouseButton::Left, above, {}, 1, std::nullopt});
    mouse(gui::MouseUpEvent{gui::MouseButton::Left, above, {}, 1});
    const std::string shown = shown_entries();
    EXPECT_EQ(shown.find("Top.qrld"), std::string::npos) << shown;
    EXPECT_NE(shown.find("File 1985.qrld"), std::string::npos) << shown;
    EXPECT_TRUE(opened.empty()) << "a press on the bar chose nothing";
}

}  // namespace
}  // namespace gui_kit
