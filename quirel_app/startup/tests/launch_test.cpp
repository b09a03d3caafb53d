#include "quirel_app/startup/launch.hpp"

#include <gtest/gtest.h>

#include "quirel_app/startup/editor_window.hpp"
#include "shell/app_info.hpp"

namespace quirel_app::startup {
namespace {

TEST(QuitGuard, ThroughWhenAllowedOrNothingUnsavedElseOneRequestEach) {
    struct Case {
        bool allowed;
        bool unsaved;
        gui::TerminationReply reply;
        std::size_t requests;
    };
    const Case cases[] = {
        {false, false, gui::TerminationReply::Now, 0},
        {true, false, gui::TerminationReply::Now, 0},
        {true, true, gui::TerminationReply::Now, 0},
        {false, true, gui::TerminationReply::Cancel, 1},
    };
    for (const Case& c : cases) {
        auto [sender, receiver] = base::mpsc::unbounded<shell::QuitRequest>();
        EXPECT_EQ(should_terminate(c.allowed, c.unsaved, &sender), c.reply);
        std::size_t queued = 0;
        while (receiver.try_recv()) ++queued;
        EXPECT_EQ(queued, c.requests) << c.allowed << c.unsaved;
    }
    // Two requests queue two messages; without a channel the answer is still Cancel.
    auto [sender, receiver] = base::mpsc::unbounded<shell::QuitRequest>();
    (void)should_terminate(false, true, &sender);
    (void)should_terminate(false, true, &sender);
    EXPECT_TRUE(receiver.try_recv());
    EXPECT_TRUE(receiver.try_recv());
    EXPECT_EQ(should_terminate(false, true, nullptr), gui::TerminationReply::Cancel);
}

TEST(LaunchLanguage, TheSystemsLanguageOrTheStoredByteCapped) {
    ::setenv("LANGUAGE", "xx", 1);
    EXPECT_EQ(launch_language_byte(255), 0);
    EXPECT_EQ(launch_language_byte(7), 6);
    EXPECT_EQ(launch_language_byte(1), 1);
    ::setenv("LANGUAGE", "de", 1);
    EXPECT_EQ(launch_language_byte(255), 1);
    ::unsetenv("LANGUAGE");
}

TEST(MainWindow, SizeMinimumAndTitle) {
    shell::set_app(shell::folvane_app_info());
    const gui::WindowOptions options = main_window_options();
    EXPECT_EQ(options.size.width, 1400);
    EXPECT_EQ(options.size.height, 880);
    ASSERT_TRUE(options.minimum_size);
    EXPECT_EQ(options.minimum_size->width, 960);
    EXPECT_EQ(options.minimum_size->height, 600);
    EXPECT_EQ(options.title, "Folvane");
    EXPECT_FALSE(options.origin);  // centred
}

TEST(EditorServicesAtStart, TheProgramFillsEverySlotAndTheWarningNamesEachEmptyOne) {
    EXPECT_EQ(missing_services_warning(*app_editor_services()), std::nullopt);
    const auto none = missing_services_warning(editor::EditorServices{});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->starts_with("editor services not installed: canvas_refresh, show_page, ")) << *none;
    EXPECT_TRUE(none->ends_with(", restore_recovered_document, show_about")) << *none;
    editor::EditorServices all_but_one = *app_editor_services();
    all_but_one.show_about = nullptr;
    EXPECT_EQ(missing_services_warning(all_but_one), "editor services not installed: show_about");
}

}  // namespace
}  // namespace quirel_app::startup
