#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "base/log.hpp"
#include "gui/clock.hpp"
#include "gui/div.hpp"
#include "gui/headless.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/theme.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/startup/launch.hpp"
#include "shell/app_host.hpp"
#include "shell/app_info.hpp"
#include "shell/main_window.hpp"
#include "shell/settings_store.hpp"
#include "shell/tests/temp_folder.hpp"
#include "texts/language.hpp"
#include "ui/toast.hpp"

namespace quirel_app::startup {
namespace {

// The launch step on a headless App, its state files read from a data folder of the test's own.
struct Launch : ::testing::Test {
    shell::testing::TempFolder home;
    platform::testing::EnvironmentGuard data_env{"XDG_DATA_HOME", (home.path() / "data").string()};
    platform::testing::EnvironmentGuard home_env{"HOME", home.path().string()};
    std::unique_ptr<gui::App> app;
    // Set before launch() for a run whose time the test moves.
    std::shared_ptr<gui::FakeClock> clock;

    void launch(std::string_view preferences, bool failed_loader = false) {
        shell::set_app(shell::folvane_app_info());
        const auto folder = home.path() / "data" / "org.folvane.Folvane";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "preferences.json") << preferences;
        std::ofstream(folder / "recent.json") << R"({"paths": ["/tmp/a.qrld"]})";
        gui::AppOptions options;
        options.assets = std::make_shared<gui_kit::KitAssets>();
        if (clock) options.clock = clock;
        app = std::make_unique<gui::App>(options);
        auto [quit_sender, quit_receiver] = base::mpsc::unbounded<shell::QuitRequest>();
        auto [opened_sender, opened_receiver] = base::mpsc::unbounded<std::vector<std::string>>();
        opened = std::move(opened_sender);
        auto loader = shell::StateLoader::start();
        // A loader whose result was taken already gives none, as one that failed.
        if (failed_loader) (void)loader.join();
        on_launched(shell::LaunchState{{},
                                       std::move(loader),
                                       std::move(quit_sender),
                                       std::move(quit_receiver),
                                       std::move(opened_receiver),
                                       nullptr},
                    *app);
        app->run_until_idle();
    }
    void TearDown() override {
        if (app) app->quit();
        app.reset();
        texts::set_ui_language(texts::Language::English);
    }
    std::optional<base::mpsc::Sender<std::vector<std::string>>> opened;
};

TEST_F(Launch, OneMainWindowWithItsEditorTheStoreTheLanguageAndTheTheme) {
    launch(R"({"language": "de", "polygon_sides": 9, "appearance": "dark"})");
    ASSERT_FALSE(app->stopped());
    const auto main = shell::main_window(*app);
    ASSERT_TRUE(main);
    EXPECT_EQ(app->windows(), std::vector<gui::WindowId>{*main});
    EXPECT_EQ(app->window(*main)->title(), "Folvane");
    auto editor = editor::active_editor(*app);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->read(*app).polygon_sides, 9);
    EXPECT_EQ(editor->read(*app).recent_files, std::vector<std::filesystem::path>{"/tmp/a.qrld"});
    EXPECT_EQ(texts::current_language(), texts::Language::German);
    EXPECT_EQ(shell::current_settings(*app).polygon_sides, 9);
    EXPECT_TRUE(shell::app_host(*app)->content());

    const auto& theme = gui_kit::theme(*app);
    EXPECT_TRUE(theme.is_dark());
    EXPECT_EQ(theme.light.at("title_bar.background"), gui::rgb(0xf4f4f5));
    EXPECT_EQ(theme.dark.at("background"), gui::rgb(0x1e1e20));
    EXPECT_EQ(theme.light.at("caret"), gui::rgb(0xd70a0f));
    EXPECT_EQ(theme.dark.at("caret"), gui::rgb(0xcf3236));
}

TEST_F(Launch, QuittingWithNothingOpenRemovesTheSessionFolder) {
    launch("{}");
    const auto recovery = home.path() / "data" / "org.folvane.Folvane" / "recovery";
    auto folders = [&] {
        std::size_t n = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(recovery, error))
            n += entry.is_directory();
        return n;
    };
    EXPECT_EQ(folders(), 1u);
    EXPECT_TRUE(gui::request_termination(*app));
    EXPECT_EQ(folders(), 0u);
}

std::uint32_t pixel(const gui::Window& window, gui::Point at) {
    cairo_surface_t* surface = window.surface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t argb = 0;
    std::memcpy(&argb, data + static_cast<int>(at.y) * stride + static_cast<int>(at.x) * 4, 4);
    return argb & 0xffffff;
}

TEST_F(Launch, AToastShownWhileASheetIsOpenIsDrawnAboveIt) {
    clock = std::make_shared<gui::FakeClock>();
    launch("{}");
    const auto main = shell::main_window(*app);
    ASSERT_TRUE(main);
    gui::Window& window = *app->window(*main);
    auto settle = [&] {
        clock->advance(std::chrono::seconds(1));
        window.refresh();
        app->run_until_idle();
    };
    ui::show_toast({"The file could not be saved: the disk is full", std::nullopt, true}, *app);
    settle();  // the entrance starts with the first frame that draws the toast
    settle();
    const auto toast = gui::headless::InputDriver(*app, *main).bounds_of("toast");
    ASSERT_TRUE(toast);
    // Inside the toast's box beside its text, and just above the box.
    const gui::Point inside{toast->left() + 6, toast->center().y};
    const gui::Point above{toast->center().x, toast->top() - 8};
    const auto toast_alone = pixel(window, inside);
    const auto above_alone = pixel(window, above);

    gui_kit::DialogOptions sheet;
    sheet.content = [](gui::Window&, gui::App&) { return gui::div().h(gui::px(200)).into_element(); };
    (void)gui_kit::open_dialog(window, *app, sheet);
    settle();
    EXPECT_NE(pixel(window, above), above_alone);  // the sheet's overlay dims the window
    EXPECT_EQ(pixel(window, inside), toast_alone);
}

TEST_F(Launch, AFailedLoaderLogsOnceAndOpensNoWindow) {
    std::vector<std::string> lines;
    base::set_log_sink([&](base::LogLevel level, std::string_view target, std::string_view message) {
        lines.push_back(base::format_log_line(level, target, message));
    });
    launch("{}", true);
    base::set_log_sink({});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[ERROR shell::run] startup failed"), 1);
    EXPECT_TRUE(app->windows().empty());
}

}  // namespace
}  // namespace quirel_app::startup
