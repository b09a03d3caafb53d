#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui/tests/real_window.hpp"
#include "gui_kit/root.hpp"
#include "shell/settings/settings_window.hpp"
#include "shell/settings/tests/settings_fixture.hpp"
#include "texts/language.hpp"
#include "texts/language_preference.hpp"
#include "ui/appearance.hpp"

namespace shell::settings {
namespace {

// What a command prints, with the platform's loop running meanwhile.
class RealSettingsWindow : public gui::testing::RealWindowTest {
  protected:
    void SetUp() override {
        start_app(std::make_shared<gui_kit::KitAssets>(), [](gui::App& app) {
            gui_kit::init(app);
            ui::install_theme(app);
        });
    }
    void TearDown() override {
        RealWindowTest::TearDown();
        texts::set_ui_language(texts::Language::English);
    }

    std::string output_of(std::vector<std::string> arguments) {
        // One file a process: ctest runs the tests of this file side by side.
        const std::string file =
            ::testing::TempDir() + "/folvane-settings-command-" + std::to_string(::getpid()) + ".txt";
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, file.c_str(),
                                           O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return "(not started)";
        int status = -1;
        if (!run_until([&] { return gui::testing::has_exited(pid, &status); })) return "(still running)";
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::filesystem::remove(file);
        return text.str();
    }

    std::string xid() { return RealWindowTest::xid(app_->global<SettingsWindow>().window); }

    gui::Window& window() { return *app_->window(app_->global<SettingsWindow>().window); }

    bool open() {
        open_settings_window(*app_);
        return run_until([&] { return window().frame_count() > 0; });
    }
};

TEST_F(RealSettingsWindow, OpensCentredWithItsSizeMinimumAndTitleOnce) {
    ASSERT_TRUE(open());
    const std::string id = xid();
    ASSERT_FALSE(id.empty());
    const std::string geometry = output_of({"xdotool", "getwindowgeometry", id});
    EXPECT_NE(geometry.find("Geometry: 760x540"), std::string::npos) << geometry;
    // Centred on the 1024 × 768 screen.
    EXPECT_NE(geometry.find("Position: 132,114"), std::string::npos) << geometry;
    const std::string hints = output_of({"xprop", "-id", id, "WM_NORMAL_HINTS"});
    EXPECT_NE(hints.find("minimum size: 480 by 400"), std::string::npos) << hints;
    EXPECT_NE(output_of({"xprop", "-id", id, "WM_NAME"}).find("\"Settings\""), std::string::npos);

    open_settings_window(*app_);
    ASSERT_TRUE(run_until([] { return true; }));
    EXPECT_EQ(app_->windows().size(), 1u);
    EXPECT_EQ(xid(), id);

    open_settings_page(*app_, SettingsPage::of(SettingsPage::Kind::About));
    const gui::WindowId first = app_->global<SettingsWindow>().window;
    app_->close_window(first);
    ASSERT_TRUE(open());
    EXPECT_NE(app_->global<SettingsWindow>().window, first);
    EXPECT_EQ(app_->windows().size(), 1u);
    EXPECT_TRUE(window().frame_record().find("settings-General")->states.selected);
}

TEST_F(RealSettingsWindow, TitledInTheSystemsLanguage) {
    testing::ScopedEnv language("LANGUAGE", "de");
    texts::set_ui_language(texts::launch_language(texts::follow_system_language));
    ASSERT_TRUE(open());
    EXPECT_NE(output_of({"xprop", "-id", xid(), "WM_NAME"}).find("\"Einstellungen\""), std::string::npos);
}

TEST_F(RealSettingsWindow, EscapeClosesIt) {
    ASSERT_TRUE(open());
    const std::string id = xid();
    ASSERT_FALSE(id.empty());
    output_of({"xdotool", "windowfocus", "--sync", id});
    output_of({"xdotool", "key", "Escape"});
    EXPECT_TRUE(run_until([&] { return app_->windows().empty(); }));
}

}  // namespace
}  // namespace shell::settings
