#include "quirel_app/editor/export/export_job.hpp"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "color_management/color_context.hpp"
#include "gui/tests/settle_until.hpp"
#include "layout/compose/composition_cache.hpp"
#include "layout/epub/epub_writer.hpp"
#include "layout/epub/tests/epubcheck.hpp"
#include "layout/idml/idml_writer.hpp"
#include "layout/idml/tests/whole_document.hpp"
#include "layout/model/default_document.hpp"
#include "layout/scene/export_job_context.hpp"
#include "pdf_engine/tests/tool_runner.hpp"
#include "quirel_app/editor/export/export_task.hpp"
#include "quirel_app/editor/tasks/tests/task_fixture.hpp"
#include "shell/tests/temp_folder.hpp"
#include "text_engine/font_collection.hpp"

namespace quirel_app::editor {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using pdf_engine::testing::run_tool;
using tasks::testing::Recorder;

layout::model::Document pages(std::size_t count) {
    layout::model::Document document = layout::model::default_styles(layout::model::Setup{});
    document.pages.resize(count);
    return document;
}

ExportInput input_of(ExportKind kind, layout::model::Document document = pages(1)) {
    ExportInput input;
    input.document = std::move(document);
    input.request.kind = kind;
    return input;
}

std::string outcome_text(const ExportOutcome& outcome) {
    if (const auto* written = std::get_if<ExportWritten>(&outcome)) {
        std::string out = "written";
        for (const auto& path : written->paths) out += " " + path.filename().string();
        return out;
    }
    if (const auto* failed = std::get_if<ExportFailed>(&outcome)) return "failed: " + failed->message;
    return "no_cmyk_profile";
}

struct ExportTasks : tasks::testing::TaskFixture {
    shell::testing::TempFolder folder;
    std::vector<ExportOutcome> outcomes;
    std::vector<std::optional<ai_bridge::ToolResult>> answers;

    void settle_with_jobs(std::size_t expected) {
        EXPECT_TRUE(gui::testing::settle_until(h.app, [&] { return outcomes.size() >= expected; }))
            << expected << " outcomes";
    }

    // Exports through a scripted save panel answering `chosen` (none: dismissed).
    void run(ExportInput input, std::optional<fs::path> chosen, OptionalPendingCall call = std::nullopt) {
        panels->script_save(gui_kit::SavePanelResult(chosen));
        ExportServices services;
        services.now = [] { return pdf_engine::PdfDate{2024, 3, 5, 9, 7, 2}; };
        export_task<Recorder>(
            h.app, h.window_id, weak(), save_panel(), std::move(input), std::move(call),
            [this](Recorder& r, ExportOutcome outcome, ExportKind, OptionalPendingCall, gui::Window&,
                   gui::Context<Recorder>&) {
                r.note("export_finished");
                outcomes.push_back(std::move(outcome));
            },
            services);
        if (chosen)
            settle_with_jobs(outcomes.size() + 1);
        else
            settle();
    }
};

TEST_F(ExportTasks, TheChosenNameGetsTheKindsExtension) {
    const std::vector<std::tuple<ExportKind, std::string, std::string>> cases{
        {ExportKind::home, "Report.PDF", "Report.PDF"},
        {ExportKind::epub, "notes.txt", "notes.epub"},
        {ExportKind::screen, ".notes", ".notes.pdf"},
        {ExportKind::idml, "Layout", "Layout.idml"},
    };
    for (const auto& [kind, chosen, written] : cases) {
        outcomes.clear();
        run(input_of(kind), folder.path() / chosen);
        ASSERT_EQ(outcomes.size(), 1u) << chosen;
        EXPECT_EQ(outcome_text(outcomes[0]), "written " + written);
        EXPECT_TRUE(fs::is_regular_file(folder.path() / written));
    }
}

TEST_F(ExportTasks, AnEpubIsTitledByItsStemAndDatedByTheClock) {
    run(input_of(ExportKind::epub), folder.path() / "My Book.epub");
    ASSERT_EQ(outcomes.size(), 1u);
    const fs::path book = folder.path() / "My Book.epub";
    ASSERT_EQ(outcome_text(outcomes[0]), "written My Book.epub");
    const auto listing = run_tool("unzip -p '" + book.string() + "' '*.opf'");
    EXPECT_NE(listing.output.find(">My Book<"), std::string::npos) << listing.output;
    EXPECT_NE(listing.output.find("2024-03-05T09:07:02Z"), std::string::npos);
    if (layout::epub::testing::epubcheck_installed()) {
        std::ifstream in(book, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(layout::epub::testing::epubcheck_errors(
                      folder.path() / "", "checked", std::as_bytes(std::span(bytes.data(), bytes.size()))),
                  "");
    }
}

TEST_F(ExportTasks, AnUntitledPdfIsTitledByItsStem) {
    run(input_of(ExportKind::home), folder.path() / "My Book.pdf");
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_EQ(outcome_text(outcomes[0]), "written My Book.pdf");
    const auto info = run_tool("pdfinfo '" + (folder.path() / "My Book.pdf").string() + "'");
    EXPECT_NE(info.output.find("Title:           My Book\n"), std::string::npos) << info.output;
}

TEST_F(ExportTasks, ADismissedPanelAnswersAnAssistantAndNothingElse) {
    auto [sender, receiver] = base::oneshot::channel<ai_bridge::ToolResult>();
    run(input_of(ExportKind::home), std::nullopt, shell::ai::make_pending_call(std::move(sender)));
    auto answer = receiver.try_recv();
    ASSERT_TRUE(answer.has_value());
    ASSERT_FALSE(answer->has_value());
    EXPECT_EQ(answer->error().code, ai_bridge::ToolErrorCode::failed);
    EXPECT_EQ(answer->error().message, "The user did not choose where to save the export.");

    run(input_of(ExportKind::home), std::nullopt);  // from the menu: nothing at all
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

// The whole document with a last paragraph that shows the document's file name.
layout::model::Document showing_its_name() {
    layout::model::Document document = layout::idml::testing::whole_document();
    document.variables.push_back({"File", layout::model::FileNameVariable{}});
    document.stories.make_mut(0).make_mut().blocks.push_back(layout::idml::testing::styled_para(
        "body", {layout::idml::testing::special_run(layout::model::VariableRef{"File"})}));
    return document;
}

// The IDML file's words and the book's links to pages come from the composition the job is handed, with
// its running headers and cross-reference targets: they are those the writers find composing the
// document themselves, the file name the pages show included.
TEST(ExportJob, IdmlAndEpubTakeTheCompositionTheyAreHanded) {
    shell::testing::TempFolder folder;
    const pdf_engine::PdfDate now{2024, 3, 5, 9, 7, 2};
    ExportInput input = input_of(ExportKind::idml, showing_its_name());
    layout::compose::LayoutContext context(text_engine::scan_system_fonts());
    input.job = {"Whole.qrld", layout::compose::today_utc()};
    input.frames = layout::scene::export_job_context(context, input.job, input.document);
    input.variables = context.variables;
    const auto written = [&](ExportKind kind, const fs::path& target) {
        input.request.kind = kind;
        input.target = target;
        EXPECT_EQ(outcome_text(export_job(input, {[&] { return now; }, nullptr})),
                  "written " + target.filename().string());
        std::ifstream file(target, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const auto text = [](const auto& bytes) {
        return bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size())
                     : std::string();
    };
    const layout::idml::ShownWords shown = layout::idml::idml_shown_words(input.document, input.job);
    EXPECT_TRUE(std::ranges::any_of(shown, [](const auto& run) { return run.second == "Whole.qrld"; }));
    EXPECT_EQ(written(ExportKind::idml, folder.path() / "Whole.idml"),
              text(layout::idml::write_idml(input.document, shown)));
    EXPECT_EQ(written(ExportKind::epub, folder.path() / "Whole.epub"),
              text(layout::epub::write_epub(input.document, {"Whole", epub_modified_date(now), input.job})));
    // The book shows the name as the pages do.
    const auto book = layout::epub::write_epub(input.document, {"Whole", epub_modified_date(now), input.job});
    const auto parts = layout::idml::testing::parts_of(book.value());
    EXPECT_TRUE(std::ranges::any_of(parts, [](const auto& part) {
        return part.first == "OEBPS/content.xhtml" && part.second.find("Whole.qrld") != std::string::npos;
    }));
}

// The profile is installed with the project's packages, so a child process exports with an empty
// folder mounted over the profile's own in a mount namespace of its own.
// The check runs in a fresh program in a mount namespace with the profiles hidden: in this process an
// earlier test may have loaded the profile already, and forking it while threads run can hang.
constexpr const char* kHiddenProfileChild = "FOLVANE_EXPORT_HIDDEN_PROFILE_CHILD";

TEST(ExportJob, PrintShopWithoutAProfileIsNoCmykProfile) {
    if (const char* target = std::getenv(kHiddenProfileChild)) {
        ExportInput input = input_of(ExportKind::print_shop);
        input.target = target;
        const bool refused =
            outcome_text(export_job(input)) == "no_cmyk_profile" && !fs::exists(input.target);
        std::fflush(nullptr);
        ::_exit(refused ? 0 : 1);
    }
    shell::testing::TempFolder folder;
    const std::string target = (folder.path() / "Shop.pdf").string();
    const std::string profiles = fs::path(color_management::kDefaultCmykProfilePath).parent_path().string();
    constexpr int cannot_hide_profile = 77;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only calls that are safe after a fork until the exec.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", profiles.c_str(), "tmpfs", 0, nullptr) != 0) {
            ::_exit(cannot_hide_profile);
        }
        ::setenv(kHiddenProfileChild, target.c_str(), 1);
        ::execl("/proc/self/exe", "export_job_child",
                "--gtest_filter=ExportJob.PrintShopWithoutAProfileIsNoCmykProfile",
                static_cast<char*>(nullptr));
        ::_exit(cannot_hide_profile);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == cannot_hide_profile) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the print-shop export did not refuse without its profile";
}

}  // namespace
}  // namespace quirel_app::editor
