#include <gtest/gtest.h>

#include "base/log.hpp"
#include "quirel_app/editor/commands/export_results.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::commands {
namespace {

using namespace quirel_app::editor::testing;

struct ResultsFixture : EditorFixture {
    std::vector<std::string> lines;
    void SetUp() override {
        base::set_log_sink([this](base::LogLevel level, std::string_view target, std::string_view message) {
            lines.push_back(base::format_log_line(level, target, message));
        });
    }
    void TearDown() override { base::set_log_sink({}); }
    std::optional<ui::Toast> toast() {
        if (!h.app.has_global<ui::ToastState>()) return std::nullopt;
        return h.app.global<ui::ToastState>().current;
    }
    // A call whose answer the test reads.
    struct Asked {
        shell::ai::PendingCall call;
        base::oneshot::Receiver<ai_bridge::ToolResult> answer;
    };
    static Asked ask() {
        auto [sender, receiver] = base::oneshot::channel<ai_bridge::ToolResult>();
        return {shell::ai::make_pending_call(std::move(sender)), std::move(receiver)};
    }
    void export_finished(ExportOutcome outcome, ExportKind kind, OptionalPendingCall hook) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            finish_export(e, std::move(outcome), kind, std::move(hook), w, cx);
        });
    }
};

TEST_F(ResultsFixture, AnExportNamesItsFirstFileToTheUserAndTheAssistant) {
    open();
    auto asked = ask();
    export_finished(ExportWritten{{"/out/Brochure-1.png", "/out/Brochure-2.png", "/out/Brochure-3.png"}},
                    ExportKind::png, asked.call);
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, "Exported “Brochure-1.png”.");
    EXPECT_FALSE(toast()->sticky);
    auto answer = asked.answer.try_recv();
    ASSERT_TRUE(answer && answer->has_value());
    EXPECT_EQ((*answer)->text, "Exported 3 file(s), the first is \"Brochure-1.png\".");

    export_finished(ExportWritten{}, ExportKind::home, std::nullopt);
    EXPECT_EQ(toast()->message, "Exported “”.");
}

TEST_F(ResultsFixture, FailuresAreStickyAndAnswerFailed) {
    open();
    const std::string cmyk =
        "A print shop PDF needs a CMYK colour profile on this computer, and none was found. Try the home "
        "printer PDF, or install a CMYK profile.";
    const struct {
        ExportOutcome outcome;
        std::string message;
    } cases[] = {{NoCmykProfile{}, cmyk},
                 {ExportFailed{"the disk is full"}, "The export failed: the disk is full"}};
    for (const auto& c : cases) {
        auto asked = ask();
        export_finished(c.outcome, ExportKind::print_shop, asked.call);
        ASSERT_TRUE(toast());
        EXPECT_EQ(toast()->message, c.message);
        EXPECT_TRUE(toast()->sticky);
        auto answer = asked.answer.try_recv();
        ASSERT_TRUE(answer && !answer->has_value());
        EXPECT_EQ(answer->error(), (ai_bridge::ToolError{ai_bridge::ToolErrorCode::failed, c.message}));
    }
}

TEST_F(ResultsFixture, PackagesAndBooksReportWhatTheyWrote) {
    open();
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        finish_package(e, extras::PackageDone{{"Inter", "Lora", "Mono"}, 12}, "/work/Brochure package", w,
                       cx);
    });
    EXPECT_EQ(toast()->message,
              "Packaged into Brochure package: the document, a PDF, 12 pictures and a list of 3 fonts.");
    EXPECT_TRUE(lines.empty());

    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        finish_package(e, extras::PackageFailed{"Permission denied"}, "/work/Brochure package", w, cx);
    });
    EXPECT_EQ(lines, std::vector<std::string>{
                         "[WARN quirel_app::editor::extras] packaging failed: Permission denied"});
    EXPECT_EQ(toast()->message, "The package could not be written. Check that the folder can be written to.");
    EXPECT_TRUE(toast()->sticky);

    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        finish_book_export(e, extras::BookExported{10}, w, cx);
    });
    EXPECT_EQ(toast()->message, "Book exported with 10 pages.");
    EXPECT_FALSE(toast()->sticky);
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        finish_book_export(e, extras::BookExported{1}, w, cx);
    });
    EXPECT_EQ(toast()->message, "Book exported with 1 page.");
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        finish_book_export(e, extras::BookFailed{"The chapter Intro.qrld could not be read."}, w, cx);
    });
    EXPECT_EQ(toast()->message, "The chapter Intro.qrld could not be read.");
    EXPECT_TRUE(toast()->sticky);
}

}  // namespace
}  // namespace quirel_app::editor::commands
