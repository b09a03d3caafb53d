#include <fstream>
#include <sstream>

#include "quirel_app/document/file_kind.hpp"
#include "quirel_app/document/services/open_services.hpp"
#include "quirel_app/editor/saving/revert.hpp"
#include "quirel_app/editor/saving/saving.hpp"
#include "quirel_app/editor/saving/tests/saving_fixture.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor {
namespace {

using testing::SavingFixture;

struct Saving : SavingFixture {
    void save(bool save_as, tasks::FollowUp then = {}) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            save_document(e, e.current()->serial(), save_as, std::move(then), w, cx);
        });
        h.app.run_until_idle();
    }
    bool saved() { return doc::has_unsaved_changes(tab().history()) == false; }
    bool wrote(std::size_t count) {
        return settle_until([&] {
            std::lock_guard lock(writer->mutex);
            return writer->written.size() >= count;
        });
    }
    void open_imported(const std::filesystem::path& path) {
        doc::DocumentSession session;
        session.history = doc::new_document_history(testing::sample_state(), &texts::UndoTexts::undo_opened);
        session.history.saved_step.reset();
        session.display_name = path.filename().string();
        session.file_path = path;
        session.imported = true;
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_document_tab(e, std::move(session), no_sample, w, cx);
        });
    }
};

std::string bytes_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST_F(Saving, ANewDocumentProposesUntitledInTheDocumentsFolderAndCountsAsSavedAfterTheWrite) {
    open();
    edit();
    save(false);
    ASSERT_EQ(panels->requests().size(), 1u);
    EXPECT_EQ(last_save_panel().folder, folder.path() / "Documents");
    EXPECT_EQ(last_save_panel().suggested_name, "Untitled.qrld");
    EXPECT_EQ(last_save_panel().extension, "qrld");
    std::filesystem::create_directories(folder.path() / "Documents");
    const auto target = folder.path() / "Documents" / "Untitled.qrld";
    panels->answer_save(gui_kit::SavePanelResult(target));
    ASSERT_TRUE(wrote(1));
    ASSERT_TRUE(settle_until([&] { return saved(); }));
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(tab().session.display_name, "Untitled.qrld");
    EXPECT_EQ(tab().session.file_path, target);
    EXPECT_EQ(toast()->message, "Saved.");
    EXPECT_FALSE(toast()->sticky);
    EXPECT_TRUE(same_file(read().recent_files.front(), target));

    // With a path, a plain save writes at once; Save As asks again, in the file's folder.
    edit();
    save(false);
    ASSERT_TRUE(wrote(2));
    EXPECT_EQ(panels->requests().size(), 1u);
    save(true);
    ASSERT_EQ(panels->requests().size(), 2u);
    EXPECT_EQ(last_save_panel().folder, target.parent_path());
}

TEST_F(Saving, AnImportProposesItsStemBesideItAndTheSourceStaysByteIdentical) {
    const auto source = folder.path() / "report.docx";
    std::ofstream(source, std::ios::binary) << "PK\x03\x04 docx bytes";
    const std::string before = bytes_of(source);
    open_imported(source);
    save(false);
    ASSERT_EQ(panels->requests().size(), 1u);
    EXPECT_EQ(last_save_panel().folder, folder.path());
    EXPECT_EQ(last_save_panel().suggested_name, "report.qrld");
    panels->answer_save(gui_kit::SavePanelResult(folder.path() / "report.qrld"));
    ASSERT_TRUE(wrote(1));
    ASSERT_TRUE(settle_until([&] { return saved(); }));
    EXPECT_EQ(bytes_of(source), before);
    EXPECT_FALSE(tab().session.imported);
    EXPECT_EQ(tab().session.file_path, folder.path() / "report.qrld");
}

TEST_F(Saving, TheChosenNameGetsTheDocumentExtensionUnlessItHasItInAnyCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"Brochure.QRLD", "Brochure.QRLD"}, {"Brochure.txt", "Brochure.qrld"}, {"Brochure", "Brochure.qrld"}};
    open();
    std::size_t count = 0;
    for (const auto& [typed, written] : cases) {
        save(true);
        panels->answer_save(gui_kit::SavePanelResult(folder.path() / typed));
        ASSERT_TRUE(wrote(++count));
        std::lock_guard lock(writer->mutex);
        EXPECT_EQ(writer->written.back(), folder.path() / written) << typed;
    }
    const std::pair<const char*, const char*> stems[] = {
        {"report.docx", "report"}, {".qrld", ".qrld"}, {"a.b.c", "a.b"}, {"plain", "plain"}};
    for (const auto& [name, stem] : stems) EXPECT_EQ(document::file_stem(name), stem);
}

// The tab, the window and the recent list name a document by its file name, extension included,
// however the file was reached.
TEST_F(Saving, OpenSaveSaveAsAndRevertNameTheTabAsTheRecentListDoes) {
    run([&](Editor& e, gui::Window&, EditorContext&) {
        auto services = std::make_shared<EditorServices>(*e.services);
        document::install_open_services(*services);
        e.services = services;
    });
    const auto save_as = [&](const char* name) {
        save(true);
        panels->answer_save(gui_kit::SavePanelResult(folder.path() / name));
    };
    const struct {
        const char* step;
        std::function<void()> act;
        std::string name;
    } steps[] = {
        {"save as", [&] { save_as("Brochure.qrld"); }, "Brochure.qrld"},
        {"save", [&] { edit(), save(false); }, "Brochure.qrld"},
        {"save as a dotted name", [&] { save_as("Brochure.v2.qrld"); }, "Brochure.v2.qrld"},
        {"revert",
         [&] {
             edit();
             run([&](Editor& e, gui::Window& w, EditorContext& cx) {
                 finish_revert(e, e.current()->serial(), folder.path() / "Brochure.v2.qrld", w, cx);
             });
         },
         "Brochure.v2.qrld"},
        {"open",
         [&] {
             run([&](Editor& e, gui::Window& w, EditorContext& cx) {
                 open_path(e, folder.path() / "Brochure.qrld", w, cx);
             });
         },
         "Brochure.qrld"},
    };
    open();
    for (const auto& s : steps) {
        s.act();
        ASSERT_TRUE(settle_until([&] {
            return !read().recent_files.empty() && read().recent_files.front().filename() == s.name &&
                   !doc::has_unsaved_changes(tab().history());
        })) << s.step;
        EXPECT_EQ(tab().session.display_name, s.name) << s.step;
        EXPECT_EQ(tab().text_context.name, s.name) << s.step;
    }
    EXPECT_EQ(read().tabs.size(), 2u);
}

TEST_F(Saving, AnEditDuringTheWriteLeavesTheTabRenamedAndUnsaved) {
    open();
    edit();
    writer->hold();
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        save_to_path(e, e.current()->serial(), folder.path() / "Held.qrld", false, {}, w, cx);
    });
    ASSERT_TRUE(settle_until([&] { return writer->waiting.load() == 1; }));
    edit();
    writer->release();
    ASSERT_TRUE(wrote(1));
    ASSERT_TRUE(settle_until([&] { return tab().session.display_name == "Held.qrld"; }));
    EXPECT_EQ(tab().session.file_path, folder.path() / "Held.qrld");
    EXPECT_FALSE(saved());
}

TEST_F(Saving, TwoQuickSavesOfOneDocumentLandInTheOrderStarted) {
    open();
    writer->hold();
    for (const char* name : {"First.qrld", "Second.qrld"}) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            save_to_path(e, e.current()->serial(), folder.path() / name, false, {}, w, cx);
        });
    }
    // Only the first save's job reaches the writer; the second waits for its turn.
    ASSERT_TRUE(settle_until([&] { return writer->waiting.load() == 1; }));
    settle();
    EXPECT_EQ(writer->waiting.load(), 1);
    writer->release();
    ASSERT_TRUE(wrote(2));
    std::lock_guard lock(writer->mutex);
    EXPECT_EQ(writer->written, (std::vector<std::filesystem::path>{folder.path() / "First.qrld",
                                                                   folder.path() / "Second.qrld"}));
}

TEST_F(Saving, SaveACopyChangesOnlyTheRecentList) {
    open();
    edit();
    const auto name = tab().session.display_name;
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { save_copy(e, e.current()->serial(), w, cx); });
    h.app.run_until_idle();
    panels->answer_save(gui_kit::SavePanelResult(folder.path() / "Copy"));
    ASSERT_TRUE(wrote(1));
    ASSERT_TRUE(settle_until([&] { return !read().recent_files.empty(); }));
    EXPECT_TRUE(same_file(read().recent_files.front(), folder.path() / "Copy.qrld"));
    EXPECT_EQ(tab().session.display_name, name);
    EXPECT_FALSE(tab().session.file_path);
    EXPECT_FALSE(saved());
    EXPECT_EQ(toast()->message, "Saved.");
}

TEST_F(Saving, SaveAsOrACopyOverTheFileAnotherTabShowsWritesNothing) {
    const auto shown = folder.path() / "Shown.qrld";
    open();
    run([&](Editor& e, gui::Window&, EditorContext&) { e.current()->session.file_path = shown; });
    open();
    edit();
    const auto answer = [&](const std::filesystem::path& path) {
        panels->answer_save(gui_kit::SavePanelResult(path));
        settle();
    };
    for (const auto& path : {shown, folder.path() / "." / "Shown.qrld", folder.path() / "Shown"}) {
        save(true);
        answer(path);
        ASSERT_TRUE(toast()) << path;
        EXPECT_EQ(toast()->message,
                  "This file is open in another tab. Close it there first, or choose another name.");
        EXPECT_TRUE(toast()->sticky);
    }
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { save_copy(e, e.current()->serial(), w, cx); });
    h.app.run_until_idle();
    answer(shown);
    {
        std::lock_guard lock(writer->mutex);
        EXPECT_TRUE(writer->written.empty());
    }
    EXPECT_FALSE(tab().session.file_path);
    EXPECT_FALSE(saved());

    save(true);
    answer(folder.path() / "Other.qrld");
    ASSERT_TRUE(wrote(1));
    EXPECT_EQ(tab().session.file_path, folder.path() / "Other.qrld");
}

TEST_F(Saving, AFailedWriteShowsTheStickyReasonAndTheWaitingCloseDoesNotHappen) {
    open();
    edit();
    writer->failure = "no space left";
    int closed = 0;
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        answer_close_prompt(
            e, gui_kit::PromptResult(0u), e.current()->serial(),
            [&](Editor&, gui::Window&, EditorContext&) { ++closed; }, w, cx);
    });
    h.app.run_until_idle();
    panels->answer_save(gui_kit::SavePanelResult(folder.path() / "Full.qrld"));
    ASSERT_TRUE(settle_until([&] { return toast() && toast()->sticky; }));
    EXPECT_EQ(toast()->message, "The file could not be saved: no space left");
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(saved());
    EXPECT_FALSE(tab().session.file_path);
}

TEST_F(Saving, DontSaveMarksTheTabDeletesItsRecoveryFilesAndRunsTheFollowUpCancelChangesNothing) {
    open();
    edit();
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        doc::autosave_session(std::span(&e.tabs[0].session, 1), 0, cx.app().now() + std::chrono::hours(1));
    });
    const auto journal = session_folder / (std::to_string(serial()) + ".journal");
    ASSERT_TRUE(std::filesystem::exists(journal));
    int followed = 0;
    auto answer = [&](gui_kit::PromptResult result) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            answer_close_prompt(
                e, std::move(result), e.current()->serial(),
                [&](Editor&, gui::Window&, EditorContext&) { ++followed; }, w, cx);
        });
    };
    answer(gui_kit::PromptResult(2u));
    answer(gui_kit::PromptResult(std::unexpected(gui_kit::PanelError{})));
    EXPECT_EQ(followed, 0);
    EXPECT_FALSE(needs_no_question(tab()));
    EXPECT_TRUE(std::filesystem::exists(journal));
    answer(gui_kit::PromptResult(1u));
    EXPECT_EQ(followed, 1);
    EXPECT_TRUE(needs_no_question(tab()));
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_TRUE(panels->requests().empty());
}

}  // namespace
}  // namespace quirel_app::editor
