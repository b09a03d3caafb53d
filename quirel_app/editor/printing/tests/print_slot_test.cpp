#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "gui/div.hpp"
#include "gui/tests/harness.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/printing/print_slot.hpp"
#include "shell/tests/temp_folder.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::printing {
namespace {

using namespace std::chrono_literals;

// A print service with the given destinations (none: no server) that notes the jobs it gets.
struct FakePrintService final : platform::PrintService {
    std::optional<std::vector<platform::PrintDestination>> offered;
    std::vector<std::string> titles;
    std::expected<std::vector<platform::PrintDestination>, platform::PrintError> destinations() override {
        if (!offered)
            return std::unexpected(platform::PrintError{platform::PrintError::Kind::NoPrintServer, {}});
        return *offered;
    }
    std::expected<int, platform::PrintError> print_file(const platform::PrintDestination&,
                                                        const std::filesystem::path&,
                                                        const std::string& title,
                                                        const platform::PrintJobOptions&) override {
        titles.push_back(title);
        return 1;
    }
};

struct PrintFixture : ::testing::Test {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard runtime{"XDG_RUNTIME_DIR", folder.path().string()};
    gui::testing::Harness h{
        [](gui::Window&, gui::Context<gui::testing::FunctionView>&) { return gui::div().into_element(); }};
    FakePrintService service;

    ~PrintFixture() override { cancel_print(h.app); }
    std::filesystem::path copy() {
        auto stored = tasks::store_print_copy("%PDF-1.7 copy", "Brochure", tasks::print_copy_names());
        EXPECT_TRUE(stored);
        return *stored;
    }
    std::optional<PrintSheetContent> print(const std::filesystem::path& path) {
        return print_pdf_copy(path, service, h.app);
    }
    std::string toast() {
        if (!h.app.has_global<ui::ToastState>()) return {};
        const auto& current = h.app.global<ui::ToastState>().current;
        return current ? current->message : std::string();
    }
    // Lets the completion task run; the print's end comes through a channel the loop drains, on
    // the main thread.
    void settle() { h.app.run_until_idle(); }
};

TEST_F(PrintFixture, ASecondPrintWhileTheSheetIsOpenIsRefused) {
    service.offered = std::vector<platform::PrintDestination>{{"Office", "", true}, {"Lab", "", false}};
    const std::filesystem::path first = copy();
    const std::optional<PrintSheetContent> sheet = print(first);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->destinations.size(), 2u);
    EXPECT_TRUE(print_in_progress());

    const std::filesystem::path second = copy();
    EXPECT_FALSE(print(second));
    EXPECT_EQ(toast(), "Printing did not start: a print is already in progress");
    EXPECT_TRUE(h.app.global<ui::ToastState>().current->sticky);
    EXPECT_FALSE(std::filesystem::exists(second.parent_path()));
    EXPECT_TRUE(std::filesystem::exists(first));

    submit_print(*sheet, {sheet->destinations[1], {.copies = 2, .page_ranges = {}, .media = {}}}, service,
                 h.app);
    settle();
    EXPECT_EQ(service.titles, std::vector<std::string>{"Brochure.pdf"});
    EXPECT_FALSE(print_in_progress());
    EXPECT_FALSE(std::filesystem::exists(first.parent_path()));
}

TEST_F(PrintFixture, CancellingFreesTheSlotAndRemovesTheCopySilently) {
    service.offered = std::vector<platform::PrintDestination>{{"Office", "", true}};
    const std::filesystem::path path = copy();
    ASSERT_TRUE(print(path));
    cancel_print(h.app);
    settle();
    EXPECT_FALSE(print_in_progress());
    EXPECT_FALSE(std::filesystem::exists(path.parent_path()));
    EXPECT_EQ(toast(), "");
}

TEST_F(PrintFixture, NoServerOrNoDestinationIsRefused) {
    for (auto offered : {std::optional<std::vector<platform::PrintDestination>>(),
                         std::optional(std::vector<platform::PrintDestination>{})}) {
        service.offered = offered;
        const std::filesystem::path path = copy();
        EXPECT_FALSE(print(path));
        EXPECT_EQ(toast(), "Printing did not start: the print service is not available");
        EXPECT_FALSE(std::filesystem::exists(path.parent_path()));
        EXPECT_FALSE(print_in_progress());
    }
}

}  // namespace
}  // namespace quirel_app::editor::printing
