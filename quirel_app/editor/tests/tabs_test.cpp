#include <gtest/gtest.h>

#include <fstream>

#include "canvas/view/tile_canvas.hpp"
#include "doc/recovery_store.hpp"
#include "doc/session_folder.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "shell/settings_store.hpp"
#include "texts/areas/undo.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor {
namespace {

using testing::EditorFixture;

struct Tabs : EditorFixture {
    std::filesystem::path file(const std::string& name) {
        const auto path = folder / name;
        std::ofstream(path) << "x";
        return path;
    }
    void open_file(const std::filesystem::path& path) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { open_path(e, path, w, cx); });
    }
    void make_unsaved(std::size_t index) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            switch_document_tab(e, index, w, cx);
            object_edit(e, w, cx, &texts::UndoTexts::undo_move,
                        [](doc_format::DocumentState& s) -> EditResult {
                            ++s.layout.next_id;
                            return {};
                        });
        });
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& t : read().tabs) out.push_back(t.session.display_name);
        return out;
    }
};

TEST_F(Tabs, NewDocumentsAreSavedUntilEditedAndNamedByTheirTitle) {
    open(testing::sample_state(), "Make a flyer");
    open();
    EXPECT_EQ(names(), (std::vector<std::string>{"Make a flyer.qrld", "Untitled"}));
    EXPECT_EQ(read().current_tab, 1u);
    EXPECT_TRUE(needs_no_question(tab()));
    EXPECT_EQ(tab().history().steps[0].label.text(), "Opened");
    EXPECT_EQ(tab().history().edit_count, 1u);
    EXPECT_EQ(tab().text_context.name, "Untitled");
    make_unsaved(1);
    EXPECT_FALSE(needs_no_question(tab()));
}

TEST_F(Tabs, OneFileIsOneTabByPathDoubledSeparatorOrLink) {
    const auto path = file("report.qrld");
    std::filesystem::create_symlink(path, folder / "link.qrld");
    open_file(path);
    open_file(folder.path().string() + "//report.qrld");
    open_file(folder / "link.qrld");
    open_file(folder / "." / "report.qrld");
    EXPECT_EQ(read().tabs.size(), 1u);
    EXPECT_EQ(log->opens, 1);
    ASSERT_FALSE(read().recent_files.empty());
    EXPECT_TRUE(same_file(read().recent_files.front(), path));
}

TEST_F(Tabs, AnUnreadableFileLeavesTheTabsAndShowsAStickyToast) {
    open();
    open_file(folder / "missing.qrld");
    EXPECT_EQ(read().tabs.size(), 1u);
    ASSERT_TRUE(h.app.has_global<ui::ToastState>());
    EXPECT_TRUE(h.app.global<ui::ToastState>().current->sticky);
    EXPECT_TRUE(read().recent_files.empty());
}

TEST_F(Tabs, RemovingTabsAroundTheCurrentOne) {
    struct Case {
        std::size_t current, removed;
        std::vector<std::string> left;
        std::optional<std::size_t> now_current;
    } cases[] = {
        {2, 2, {"a.qrld", "b.qrld"}, 1},  // the current last tab: the new last one
        {2, 0, {"b.qrld", "c.qrld"}, 1},  // left of the current one: the same document
        {1, 1, {"a.qrld", "c.qrld"}, 1},  // the one that moved into its place
        {0, 2, {"a.qrld", "b.qrld"}, 0}, {0, 3, {"a.qrld", "b.qrld", "c.qrld"}, 0},  // no such tab
    };
    for (const auto& c : cases) {
        run([](Editor& e, gui::Window&, EditorContext&) { e.tabs.clear(), e.current_tab.reset(); });
        for (const char* name : {"a", "b", "c"}) open(testing::sample_state(), name);
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            switch_document_tab(e, c.current, w, cx);
            remove_tab(e, c.removed, w, cx);
        });
        EXPECT_EQ(names(), c.left) << c.current << " " << c.removed;
        EXPECT_EQ(read().current_tab, c.now_current) << c.current << " " << c.removed;
    }
}

TEST_F(Tabs, RemovingTheOnlyTabReturnsToTheStartScreen) {
    open();
    tab().caret = TextCaret{std::nullopt, 30, {0, 0}, {0, 0}};
    run([](Editor& e, gui::Window& w, EditorContext& cx) { remove_tab(e, 0, w, cx); });
    EXPECT_FALSE(read().current_tab);
    EXPECT_TRUE(read().tabs.empty());
}

TEST_F(Tabs, AnUnsavedDocumentIsJournaledAsItOpensAndItsFilesGoWithTheTab) {
    auto claimed = doc::claim_session_folder(folder / "recovery");
    ASSERT_TRUE(claimed);
    const auto session_folder = claimed->path;
    auto previous = doc::install_recovery_folder(std::move(claimed));
    auto opened = [&](bool saved) {
        doc::DocumentSession session;
        session.history = doc::new_document_history(testing::sample_state(), &texts::UndoTexts::undo_opened);
        if (!saved) session.history.saved_step.reset();
        session.display_name = "Recovered";
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_document_tab(e, std::move(session), no_sample, w, cx);
        });
        return tab().session.autosave.journal_written;
    };
    EXPECT_FALSE(opened(true));
    EXPECT_TRUE(opened(false));
    const auto journal = session_folder / (std::to_string(tab().serial()) + ".journal");
    EXPECT_TRUE(std::filesystem::exists(journal));
    run([](Editor& e, gui::Window& w, EditorContext& cx) { remove_tab(e, 1, w, cx); });
    EXPECT_FALSE(std::filesystem::exists(journal));
    doc::install_recovery_folder(std::move(previous));
}

TEST_F(Tabs, SerialsKeepGrowingAfterTabsClose) {
    open();
    open();
    run([](Editor& e, gui::Window& w, EditorContext& cx) { remove_tab(e, 1, w, cx); });
    open();
    EXPECT_EQ(read().tabs[0].serial(), 1u);
    EXPECT_EQ(read().tabs[1].serial(), 3u);
}

TEST_F(Tabs, ViewportsAreRestoredExactlyAcrossSwitchesAndTheStartScreen) {
    auto pan = [&](double x, double zoom) {
        read().canvas.update(h.app,
                             [&](canvas::view::TileCanvas& c, gui::Context<canvas::view::TileCanvas>&) {
                                 c.viewport.pan_x = x;
                                 c.viewport.pan_y = x / 2;
                                 c.viewport.zoom = zoom;
                             });
    };
    auto viewport = [&] { return read().canvas.read(h.app).viewport; };
    open();
    pan(10.5, 2);
    open();
    pan(-3.25, 0.5);
    const int restores = log->restores;
    run([](Editor& e, gui::Window& w, EditorContext& cx) { switch_document_tab(e, 1, w, cx); });
    EXPECT_EQ(log->restores, restores) << "the tab in view changes nothing";
    run([](Editor& e, gui::Window& w, EditorContext& cx) { switch_document_tab(e, 0, w, cx); });
    EXPECT_EQ(viewport().pan_x, 10.5);
    EXPECT_EQ(viewport().pan_y, 5.25);
    EXPECT_EQ(viewport().zoom, 2);
    tab().caret = TextCaret{std::nullopt, 30, {0, 0}, {0, 0}};
    run([](Editor& e, gui::Window& w, EditorContext& cx) { show_start_screen(e, w, cx); });
    EXPECT_FALSE(read().current_tab);
    pan(99, 9);
    run([](Editor& e, gui::Window& w, EditorContext& cx) { switch_document_tab(e, 1, w, cx); });
    EXPECT_EQ(viewport().pan_x, -3.25);
    EXPECT_EQ(viewport().zoom, 0.5);
    run([](Editor& e, gui::Window& w, EditorContext& cx) { switch_document_tab(e, 0, w, cx); });
    EXPECT_EQ(viewport().pan_x, 10.5);
    EXPECT_EQ(viewport().zoom, 2);
    EXPECT_FALSE(tab().caret) << "the caret is gone after the start screen";
    EXPECT_EQ(read().tabs.size(), 2u);
}

TEST_F(Tabs, UnsavedDocumentsAreAskedAboutInTabOrderAndACancelRunsNothing) {
    for (const char* name : {"a", "b", "c"}) open(testing::sample_state(), name);
    make_unsaved(0);
    make_unsaved(2);
    int finished = 0;
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        confirm_unsaved_documents(e, {}, w, cx, [&](Editor&, gui::Window&, EditorContext&) { ++finished; });
    });
    ASSERT_EQ(log->prompts.size(), 1u);
    EXPECT_EQ(log->prompts[0].serial, read().tabs[0].serial());
    EXPECT_EQ(log->prompts[0].options.title, "Save the changes to “a.qrld” before closing?");
    ASSERT_EQ(log->prompts[0].options.buttons.size(), 3u);
    EXPECT_EQ(log->prompts[0].options.buttons[1].label, "Don’t Save");
    EXPECT_EQ(read().current_tab, 0u) << "the document asked about is shown";
    // An answer that lets the chain go on: the walk asks about the next one.
    auto resume = std::move(log->prompts[0].resume);
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { resume(e, w, cx); });
    ASSERT_EQ(log->prompts.size(), 2u);
    EXPECT_EQ(log->prompts[1].serial, read().tabs[2].serial());
    EXPECT_EQ(read().current_tab, 2u);
    // Cancel: the resumption is dropped.
    log->prompts.clear();
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(read().tabs.size(), 3u);
    // With nothing left to ask the continuation runs at once.
    const std::vector<std::uint32_t> answered{read().tabs[0].serial(), read().tabs[2].serial()};
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        confirm_unsaved_documents(e, answered, w, cx,
                                  [&](Editor&, gui::Window&, EditorContext&) { ++finished; });
    });
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log->prompts.empty());
}

TEST_F(Tabs, AClosePromptForAClosedTabDoesNothing) {
    open();
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        confirm_close_document(e, 42, w, cx, [](Editor&, gui::Window&, EditorContext&) {});
    });
    EXPECT_TRUE(log->prompts.empty());
}

TEST_F(Tabs, ARecentLimitOf50StillKeeps20) {
    shell::Preferences preferences;
    preferences.recent_limit = 50;
    h.app.set_global(shell::SettingsGlobal{std::make_shared<shell::PreferencesStore>(preferences)});
    run([&](Editor& e, gui::Window&, EditorContext& cx) {
        for (int i = 0; i < 30; ++i)
            note_recent_file(e, folder / ("d" + std::to_string(i) + ".qrld"), cx.app());
    });
    EXPECT_EQ(read().recent_files.size(), 20u);
    EXPECT_EQ(read().recent_files.front().filename(), "d29.qrld");
}

TEST_F(Tabs, CommandLineArgumentsAreExistingRegularFilesOnly) {
    const auto a = file("a.qrld");
    std::filesystem::create_directory(folder / "dir");
    const std::vector<std::string> args{"folvane", a.string(), (folder / "dir").string(),
                                        (folder / "missing").string(), a.string()};
    EXPECT_EQ(collect_open_args(args), (std::vector<std::filesystem::path>{a, a}));
}

}  // namespace
}  // namespace quirel_app::editor
