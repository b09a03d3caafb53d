#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/theme.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/printing/print_options.hpp"
#include "quirel_app/editor/printing/print_sheet.hpp"
#include "shell/tests/temp_folder.hpp"
#include "ui/appearance.hpp"
#include "ui/tests/reference_image.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::printing {
namespace {

using namespace std::chrono_literals;

TEST(PrintOptions, RangesAreRoundedOrderedAndCut) {
    struct Case {
        double from;
        double to;
        std::optional<std::size_t> pages;
        std::string_view expected;
    };
    const Case cases[] = {
        {2, 5, 10, "2-5"}, {5, 3, 10, "3-5"},   {2.5, 2.5, 10, "3"},
        {0, -3, 10, "1"},  {4, 40, 12, "4-12"}, {0.4, 1e12, {}, "1-1000000000"},
        {7, 7, 3, "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page_ranges_text(c.from, c.to, c.pages), c.expected) << c.from << " " << c.to;
}

TEST(PrintOptions, ThePaperFollowsThePageEitherWayRound) {
    EXPECT_EQ(paper_choices()[paper_for_page(595.3, 841.9)].media, "iso_a4_210x297mm");
    EXPECT_EQ(paper_choices()[paper_for_page(841.9, 595.3)].media, "iso_a4_210x297mm");
    EXPECT_EQ(paper_choices()[paper_for_page(612, 792)].media, "na_letter_8.5x11in");
    EXPECT_EQ(paper_choices()[paper_for_page(419.5, 595.3)].media, "iso_a5_148x210mm");
    EXPECT_EQ(paper_choices()[paper_for_page(300, 300)].media, "iso_a4_210x297mm");
}

// A print service with two printers, the second the default, that notes the jobs it gets.
struct RecordingService final : platform::PrintService {
    struct Job {
        std::string destination;
        std::string title;
        platform::PrintJobOptions options;
    };
    std::vector<Job> jobs;
    std::expected<std::vector<platform::PrintDestination>, platform::PrintError> destinations() override {
        return std::vector<platform::PrintDestination>{{"Office", "", false}, {"Studio", "", true}};
    }
    std::expected<int, platform::PrintError> print_file(const platform::PrintDestination& destination,
                                                        const std::filesystem::path&,
                                                        const std::string& title,
                                                        const platform::PrintJobOptions& options) override {
        jobs.push_back({destination.name, title, options});
        return static_cast<int>(jobs.size());
    }
};

struct SheetFixture : ::testing::Test {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard runtime{"XDG_RUNTIME_DIR", folder.path().string()};
    std::shared_ptr<RecordingService> service = std::make_shared<RecordingService>();
    gui_kit::testing::KitHarness h{
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>& cx) {
            return gui::div().size_full().bg(gui_kit::theme_color(cx.app(), "background")).into_element();
        },
        {640, 640}};
    std::filesystem::path copy;

    ~SheetFixture() override { cancel_print(h.app); }

    gui::WeakEntity<PrintSheet> open() {
        auto stored = tasks::store_print_copy("%PDF-1.7 copy", "Brochure", tasks::print_copy_names());
        EXPECT_TRUE(stored);
        copy = *stored;
        auto content = print_pdf_copy(copy, *service, h.app);
        EXPECT_TRUE(content);
        // No engine: the sheet shows no preview, so the pictures stay the same from run to run.
        auto sheet = open_print_sheet(h.window(), h.app, std::move(*content), service, nullptr);
        h.app.run_until_idle();
        return sheet;
    }
    // Everything here runs on the main thread (no engine, no preview job): the print's end comes
    // through a channel the loop drains.
    void settle() { h.app.run_until_idle(); }
    std::string texts(std::string_view id) { return gui_kit::testing::texts_under(h.window(), id); }
};

TEST_F(SheetFixture, PrintHandsTheChoicesToTheServiceAndFreesTheSlot) {
    open();
    EXPECT_EQ(texts("print-printer"), "Studio");
    auto driver = h.input();
    ASSERT_TRUE(driver.click("print-pages"));
    h.app.run_until_idle();
    // The second segment of the pages control: the range fields come in.
    const auto pages = h.bounds("print-pages");
    ASSERT_TRUE(pages);
    driver.click_at({pages->origin.x + pages->size.width * 0.75f, pages->origin.y + pages->size.height / 2});
    h.app.run_until_idle();
    ASSERT_TRUE(h.bounds("print-from"));
    for (auto [id, text] : {std::pair{"print-from", "2"}, {"print-to", "3"}, {"print-copies", "2"}}) {
        ASSERT_TRUE(driver.click(id));
        driver.press("a", gui::Modifiers{true, false, false, false, false});
        h.window().dispatch_text_input({text}, h.app);
        // Leaving the field commits it; Enter would press Print.
        h.window().blur();
        h.redraw();
        h.redraw();
    }
    ASSERT_TRUE(driver.click("print-ok"));
    settle();
    ASSERT_EQ(service->jobs.size(), 1u);
    const auto& job = service->jobs.front();
    EXPECT_EQ(job.destination, "Studio");
    EXPECT_EQ(job.title, "Brochure.pdf");
    EXPECT_EQ(job.options.copies, 2);
    EXPECT_EQ(job.options.page_ranges, "2-3");
    EXPECT_EQ(job.options.media, "iso_a4_210x297mm");
    EXPECT_FALSE(print_in_progress());
    EXPECT_FALSE(h.bounds("print-sheet"));
    EXPECT_FALSE(std::filesystem::exists(copy.parent_path()));
    ASSERT_TRUE(h.app.has_global<ui::ToastState>() && h.app.global<ui::ToastState>().current);
    EXPECT_EQ(h.app.global<ui::ToastState>().current->message, "Sent to Studio");
}

TEST_F(SheetFixture, EscapeCancelsWithoutAWord) {
    open();
    ASSERT_TRUE(h.bounds("print-sheet"));
    h.input().press("escape");
    settle();
    EXPECT_FALSE(h.bounds("print-sheet"));
    EXPECT_TRUE(service->jobs.empty());
    EXPECT_FALSE(print_in_progress());
    EXPECT_FALSE(std::filesystem::exists(copy.parent_path()));
    EXPECT_FALSE(h.app.has_global<ui::ToastState>() && h.app.global<ui::ToastState>().current);
}

TEST_F(SheetFixture, TheSheetWithTwoPrintersMatchesItsReferences) {
    ui::install_theme(h.app);
    open();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        ui::apply_theme_mode(dark, h.app);
        h.redraw();
        ui::testing::expect_matches_reference(
            h.window(), "quirel_app/editor/printing/tests/data",
            std::string("print_sheet_") + (dark ? "dark" : "light") + ".png");
    }
}

}  // namespace
}  // namespace quirel_app::editor::printing

namespace quirel_app::editor::printing {
namespace {

TEST(PrintPreview, TheFirstPagesOfTheCopyAreRenderedBesideIt) {
    if (auto error = pdf_engine::Engine::process().start()) GTEST_SKIP() << error->to_string();
    shell::testing::TempFolder folder;
    const std::filesystem::path copy = folder.path() / "Report.pdf";
    std::filesystem::copy_file(
        std::filesystem::path(FOLVANE_SOURCE_DIR) / "pdf_engine/tests/data/duplicate_fonts.pdf", copy);
    const PrintPreview preview = print_preview_job(copy, pdf_engine::Engine::process());
    EXPECT_EQ(preview.page_count, 2u);
    ASSERT_EQ(preview.pages.size(), 2u);
    EXPECT_GT(preview.pages[0]->width, 0);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "preview-2.png"));
    EXPECT_TRUE(
        print_preview_job(folder.path() / "missing.pdf", pdf_engine::Engine::process()).pages.empty());

    std::filesystem::remove(folder.path() / "preview-1.png");
    std::filesystem::remove(folder.path() / "preview-2.png");
    const PrintPreview second = print_preview_job(copy, pdf_engine::Engine::process(), {1, 1});
    EXPECT_EQ(second.pages.size(), 1u) << "the range 2-2 shows page 2 alone";
    EXPECT_EQ(second.shown, (PreviewPages{1, 1}));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "preview-2.png"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "preview-1.png"));
}

TEST_F(SheetFixture, ThePreviewFollowsThePageRange) {
    if (auto error = pdf_engine::Engine::process().start()) GTEST_SKIP() << error->to_string();
    std::ifstream in(std::filesystem::path(FOLVANE_SOURCE_DIR) / "pdf_engine/tests/data/duplicate_fonts.pdf",
                     std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto stored = tasks::store_print_copy(pdf, "Report", tasks::print_copy_names());
    ASSERT_TRUE(stored);
    copy = *stored;
    auto content = print_pdf_copy(copy, *service, h.app);
    ASSERT_TRUE(content);
    const auto sheet =
        open_print_sheet(h.window(), h.app, std::move(*content), service, &pdf_engine::Engine::process());
    const auto shown = [&](PreviewPages pages, std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            h.app.run_until_idle();
            const PrintSheet& s = sheet.upgrade()->read(h.app);
            if (s.preview.shown == pages && s.preview.pages.size() == count) return true;
            std::this_thread::yield();
        }
        return false;
    };
    ASSERT_TRUE(shown({}, 2u)) << "both pages of the copy";
    EXPECT_EQ(sheet.upgrade()->read(h.app).to, 2.0);
    (void)sheet.update(h.app, [](PrintSheet& s, gui::Context<PrintSheet>&) { s.all_pages = false; });
    auto driver = h.input();
    h.redraw();
    ASSERT_TRUE(driver.click("print-from"));
    driver.press("a", gui::Modifiers{true, false, false, false, false});
    h.window().dispatch_text_input({"2"}, h.app);
    h.window().blur();
    h.redraw();
    h.redraw();
    EXPECT_TRUE(shown({1, 1}, 1u)) << "the range 2-2 shows page 2 alone";
}

}  // namespace
}  // namespace quirel_app::editor::printing
