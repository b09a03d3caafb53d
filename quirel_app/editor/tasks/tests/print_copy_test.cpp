#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "gui/tests/settle_until.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/model_error.hpp"
#include "pdf_engine/tests/tool_runner.hpp"
#include "platform/private_folder.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/tasks/print_copy.hpp"
#include "quirel_app/editor/tasks/print_tasks.hpp"
#include "quirel_app/editor/tasks/tests/task_fixture.hpp"
#include "shell/tests/temp_folder.hpp"

namespace quirel_app::editor::tasks {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing::Recorder;

TEST(PrintCopy, SafeNames) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"***", "___"},
        {"   ", "print"},
        {"", "print"},
        {"Menu (final)", "Menu _final_"},
        {"Café-Übersicht 2", "Café-Übersicht 2"},
        {"a/b\\c.d", "a_b_c_d"},
        {"\t", "_"},
        {std::string(81, 'x'), std::string(80, 'x')},
        {std::string(79, 'x') + "éé", std::string(79, 'x') + "é"},
    };
    for (const auto& [stem, name] : cases) EXPECT_EQ(print_copy_safe_name(stem), name) << stem;
}

// A private temporary folder of the test's own, through the runtime folder.
struct PrintCopies : testing::TaskFixture {
    shell::testing::TempFolder runtime;
    platform::testing::EnvironmentGuard runtime_dir{"XDG_RUNTIME_DIR", runtime.path().string()};
    fs::path copies() { return *platform::private_temp_dir() / "print-copies"; }
    shell::testing::TempFolder elsewhere;

    static layout::model::Document one_page() {
        layout::model::Document document = layout::model::default_styles(layout::model::Setup{});
        document.pages.resize(1);
        return document;
    }
    static PrintCopyNames fixed_names(std::uint64_t nanoseconds) {
        auto counter = std::make_shared<std::uint64_t>(0);
        return PrintCopyNames{[nanoseconds] { return nanoseconds; }, [counter] { return (*counter)++; }, 42};
    }
    static void set_age(const fs::path& path, std::chrono::seconds age) {
        const auto when = std::chrono::system_clock::now() - age;
        const auto since = when.time_since_epoch();
        timespec times[2];
        for (auto& t : times) {
            t.tv_sec = std::chrono::duration_cast<std::chrono::seconds>(since).count();
            t.tv_nsec = 0;
        }
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    }
    static std::size_t entries(const fs::path& folder) {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
        return n;
    }
};

TEST_F(PrintCopies, TheCopyIsNamedSafelyTitledWithTheStemAndPrivate) {
    auto copy = print_copy_job({one_page(), {}, "Menu (final)"}, print_copy_names());
    ASSERT_TRUE(copy.has_value()) << copy.error();
    EXPECT_EQ(copy->filename(), "Menu _final_.pdf");
    EXPECT_EQ(copy->parent_path().parent_path(), copies());
    struct stat info {};
    ASSERT_EQ(::stat(copy->parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(copy->c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(copies().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    if (!pdf_engine::testing::tool_available("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
    const auto info_text = pdf_engine::testing::run_tool("pdfinfo '" + copy->string() + "'");
    EXPECT_EQ(info_text.status, 0) << info_text.output;
    const auto title = info_text.output.find("Title:");
    ASSERT_NE(title, std::string::npos) << info_text.output;
    const auto value = info_text.output.find_first_not_of(' ', title + 6);
    EXPECT_EQ(info_text.output.substr(value, info_text.output.find('\n', value) - value), "Menu (final).pdf");
}

TEST_F(PrintCopies, TheCleanUpRemovesWhatIsOlderThanADayByItsOwnTime) {
    ASSERT_TRUE(print_copies_folder().has_value());
    const fs::path folder = copies();
    for (const char* name : {"old", "recent", "future"}) {
        fs::create_directory(folder / name);
        std::ofstream(folder / name / "x.pdf") << "%PDF";
    }
    const fs::path target = elsewhere / "kept.pdf";
    std::ofstream(target) << "%PDF";
    fs::create_symlink(target, folder / "old-link");
    set_age(folder / "old", 25h);
    set_age(folder / "recent", 23h);
    set_age(folder / "future", -1h);
    set_age(target, 25h * 2);
    set_age(folder / "old-link", 25h);

    clean_print_copies(folder, std::chrono::system_clock::now());
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "old")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "old-link")));
    EXPECT_TRUE(fs::exists(folder / "recent" / "x.pdf"));
    EXPECT_TRUE(fs::exists(folder / "future" / "x.pdf"));
    EXPECT_TRUE(fs::exists(target));
}

TEST_F(PrintCopies, OneHundredTakenNamesLeaveNoPlace) {
    ASSERT_TRUE(print_copies_folder().has_value());
    for (int i = 0; i < 100; ++i) fs::create_directory(copies() / ("42-5-" + std::to_string(i)));
    auto copy = store_print_copy("%PDF", "Menu", fixed_names(5));
    ASSERT_FALSE(copy.has_value());
    EXPECT_EQ(copy.error(), "no place for the print copy");
    // The hundred-and-first name is free.
    for (int i = 0; i < 99; ++i) fs::remove(copies() / ("42-5-" + std::to_string(i)));
    copy = store_print_copy("%PDF", "Menu", fixed_names(5));
    ASSERT_TRUE(copy.has_value()) << copy.error();
    EXPECT_EQ(copy->parent_path().filename(), "42-5-0");
}

TEST_F(PrintCopies, ALinkOrAnotherUsersFolderInThePlaceOfPrintCopiesIsRefused) {
    const fs::path base = *platform::private_temp_dir();
    fs::create_directory_symlink(elsewhere.path(), base / "print-copies");
    auto copy = store_print_copy("%PDF", "Menu", print_copy_names());
    ASSERT_FALSE(copy.has_value());
    EXPECT_EQ(copy.error(), "no place for the print copy");
    EXPECT_EQ(entries(elsewhere.path()), 0u);
    fs::remove(base / "print-copies");

    if (::getuid() != 0) GTEST_SKIP() << "a folder of another user needs root to make";
    fs::create_directory(base / "print-copies");
    ASSERT_EQ(::chown((base / "print-copies").c_str(), 65534, 65534), 0);
    copy = store_print_copy("%PDF", "Menu", print_copy_names());
    ASSERT_FALSE(copy.has_value());
    EXPECT_EQ(copy.error(), "no place for the print copy");
    EXPECT_EQ(entries(base / "print-copies"), 0u);
}

TEST_F(PrintCopies, DiscardRemovesOnlyTheCopysOwnFolder) {
    ASSERT_TRUE(print_copies_folder().has_value());
    const fs::path folder = copies();
    fs::create_directories(folder / "a" / "inner");
    std::ofstream(folder / "a" / "x.pdf") << "%PDF";
    std::ofstream(folder / "a" / "inner" / "y") << "y";
    std::ofstream(folder / "direct.pdf") << "%PDF";
    fs::create_directory(elsewhere / "f");
    std::ofstream(elsewhere / "f" / "x.pdf") << "%PDF";
    fs::create_directory_symlink(elsewhere / "f", folder / "linked");
    fs::create_directory(folder / "b");
    fs::create_symlink(elsewhere / "f" / "x.pdf", folder / "b" / "x.pdf");

    discard_print_copy(folder / "a" / "x.pdf");
    EXPECT_FALSE(fs::exists(folder / "a"));
    discard_print_copy(folder / "direct.pdf");
    EXPECT_TRUE(fs::exists(folder / "direct.pdf"));
    discard_print_copy(elsewhere / "f" / "x.pdf");
    discard_print_copy("x.pdf");
    discard_print_copy("");
    EXPECT_TRUE(fs::exists(elsewhere / "f" / "x.pdf"));
    // Links in the copy's place, or in its folder's, are removed themselves.
    discard_print_copy(folder / "linked" / "x.pdf");
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "linked")));
    discard_print_copy(folder / "b" / "x.pdf");
    EXPECT_FALSE(fs::exists(folder / "b"));
    EXPECT_TRUE(fs::exists(elsewhere / "f" / "x.pdf"));
    EXPECT_EQ(entries(folder), 1u);
}

TEST_F(PrintCopies, TheCompletionMessageOrTheEndOfItsChannelRemovesTheCopy) {
    for (const bool message : {true, false}) {
        auto copy = store_print_copy("%PDF", "Menu", print_copy_names());
        ASSERT_TRUE(copy.has_value()) << copy.error();
        auto [sender, receiver] = base::mpsc::bounded<PrintCompleted>(1);
        print_completion_task(h.app, *copy, std::move(receiver));
        settle();
        EXPECT_TRUE(fs::exists(*copy));
        if (message) {
            (void)sender.try_send({});
        } else {
            auto ended = std::move(sender);
        }
        settle();
        EXPECT_FALSE(fs::exists(copy->parent_path())) << message;
    }
}

TEST_F(PrintCopies, TheHandOffGetsTheCopyOrTheExportsReasonAndAClosedWindowLeavesTheCopy) {
    std::vector<PrintCopyResult> handed;
    auto hand_off = [&](Recorder&, PrintCopyResult copy, gui::Window&, gui::Context<Recorder>&) {
        handed.push_back(std::move(copy));
    };
    print_task<Recorder>(h.app, h.window_id, weak(), {one_page(), {}, "Flyer"}, hand_off);
    layout::model::Document empty = one_page();
    empty.pages.resize(0);
    print_task<Recorder>(h.app, h.window_id, weak(), {empty, {}, "Empty"}, hand_off);
    ASSERT_TRUE(gui::testing::settle_until(h.app, [&] { return handed.size() >= 2; })) << "both hand-offs";
    ASSERT_EQ(handed.size(), 2u);
    std::sort(handed.begin(), handed.end(),
              [](const auto& a, const auto& b) { return a.has_value() > b.has_value(); });
    ASSERT_TRUE(handed[0].has_value()) << handed[0].error();
    EXPECT_EQ(handed[0]->filename(), "Flyer.pdf");
    ASSERT_FALSE(handed[1].has_value());
    EXPECT_EQ(handed[1].error(), layout::model::export_error_text(layout::model::ExportError::NoPages));

    fs::remove_all(copies());
    // The task's own hand-off goes when its task has ended, after the export was posted back.
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> task_alive = held;
    print_task<Recorder>(h.app, h.window_id, weak(), {one_page(), {}, "Late"},
                         [&, held](Recorder& r, PrintCopyResult copy, gui::Window& w,
                                   gui::Context<Recorder>& cx) { hand_off(r, std::move(copy), w, cx); });
    held.reset();
    // Closed before the loop runs again, so the export cannot come back while the window is open.
    h.app.close_window(h.window_id);
    ASSERT_TRUE(gui::testing::settle_until(h.app, [&] { return task_alive.expired(); })) << "the late export";
    settle();
    EXPECT_EQ(handed.size(), 2u);
    ASSERT_EQ(entries(copies()), 1u);
    EXPECT_TRUE(fs::exists(fs::directory_iterator(copies())->path() / "Late.pdf"));
    EXPECT_TRUE(log_lines.empty());
}

}  // namespace
}  // namespace quirel_app::editor::tasks
