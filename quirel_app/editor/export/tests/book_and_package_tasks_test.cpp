#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "doc/package_contents.hpp"
#include "doc/package_writer.hpp"
#include "doc_format/document_state.hpp"
#include "gui/tests/settle_until.hpp"
#include "layout/model/default_document.hpp"
#include "quirel_app/editor/export/book_export_task.hpp"
#include "quirel_app/editor/export/package_task.hpp"
#include "quirel_app/editor/tasks/tests/task_fixture.hpp"
#include "shell/app_info.hpp"
#include "shell/tests/temp_folder.hpp"

namespace quirel_app::editor::extras {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using tasks::testing::Recorder;

struct ExtrasTasks : tasks::testing::TaskFixture {
    shell::testing::TempFolder folder;
    ExtrasTasks() { shell::set_app(shell::folvane_app_info()); }

    void settle_until(const std::function<bool()>& done) {
        EXPECT_TRUE(gui::testing::settle_until(h.app, done));
    }
};

TEST_F(ExtrasTasks, TheBookTargetGetsThePdfExtension) {
    std::vector<BookExportOutcome> outcomes;
    auto run = [&](std::optional<fs::path> chosen) {
        panels->script_save(gui_kit::SavePanelResult(chosen));
        book_export_task<Recorder>(
            h.app, h.window_id, weak(), save_panel(), BookExportInput{{folder.path() / "one.qrld"}, {}, true},
            [&](Recorder& r, BookExportOutcome outcome, gui::Window&, gui::Context<Recorder>&) {
                r.note("book_export_finished");
                outcomes.push_back(std::move(outcome));
            });
    };
    run(std::nullopt);
    settle();
    EXPECT_TRUE(calls().empty());

    layout::model::Document chapter = layout::model::default_styles(layout::model::Setup{});
    auto contents =
        doc::package_contents_from(*doc_format::write_content(doc_format::document_from_layout(chapter), {}));
    ASSERT_TRUE(doc::write_document_package(folder.path() / "one.qrld", *contents, {}, false).has_value());
    std::ofstream(folder.path() / "book.txt") << "kept";
    run(folder.path() / "book.txt");
    settle_until([&] { return !outcomes.empty(); });
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<BookExported>(outcomes[0]));
    EXPECT_EQ(std::get<BookExported>(outcomes[0]).pages, 1u);
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "book.pdf"));
    EXPECT_EQ(calls(), std::vector<std::string>{"book_export_finished"});
}

TEST_F(ExtrasTasks, ThePackageFolderIsUsedAsChosen) {
    layout::model::Document document = layout::model::default_styles(layout::model::Setup{});
    PackageInput input;
    input.content = *doc_format::write_content(doc_format::document_from_layout(document), {});
    input.document = document;
    input.stem = "Report";
    std::vector<std::pair<PackageOutcome, fs::path>> finished;
    panels->script_save(gui_kit::SavePanelResult(folder.path() / "Report package"));
    package_task<Recorder>(
        h.app, h.window_id, weak(), save_panel(), std::move(input),
        [&](Recorder&, PackageOutcome outcome, fs::path chosen, gui::Window&, gui::Context<Recorder>&) {
            finished.emplace_back(std::move(outcome), chosen);
        });
    settle_until([&] { return !finished.empty(); });
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<PackageDone>(finished[0].first));
    EXPECT_EQ(finished[0].second, folder.path() / "Report package");
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "Report package" / "Report.pdf"));
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "Report package" / "Report.qrld"));
}

}  // namespace
}  // namespace quirel_app::editor::extras
