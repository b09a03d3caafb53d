#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gui/tests/xvfb.hpp"
#include "platform/tests/environment_guard.hpp"
#include "platform/tests/private_bus.hpp"
#include "shell/tests/temp_folder.hpp"

namespace quirel_app::startup {
namespace {

using namespace std::chrono_literals;

// What a command prints on standard output.
std::string output_of(std::vector<std::string> arguments, const std::filesystem::path& scratch) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return "(not started)";
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::ifstream in(scratch);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The built program on an X server of its own (1920 × 1080) with a fresh home folder.
class RealStart : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!xvfb_.running()) GTEST_SKIP() << "Xvfb could not be started";
        std::filesystem::create_directories(runtime());
        std::filesystem::permissions(runtime(), std::filesystem::perms::owner_all);
    }
    void TearDown() override {
        if (pid_ > 0 && !exit_status(1s)) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    std::filesystem::path runtime() const { return home_.path() / "run"; }
    std::filesystem::path data() const { return home_.path() / ".local/share/org.folvane.Folvane"; }
    std::string run(std::vector<std::string> arguments) {
        return output_of(std::move(arguments), home_.path() / "out");
    }

    std::optional<pid_t> launch(std::vector<std::string> arguments = {}) {
        arguments.insert(arguments.begin(), FOLVANE_BINARY);
        return gui::testing::spawn(std::move(arguments));
    }
    void start(std::vector<std::string> arguments = {}) {
        auto pid = launch(std::move(arguments));
        ASSERT_TRUE(pid);
        pid_ = *pid;
    }
    // The exit status once the run ended within the time; none while it runs.
    std::optional<int> exit_status(std::chrono::milliseconds within, pid_t pid = 0) {
        if (pid == 0) pid = pid_;
        const auto end = std::chrono::steady_clock::now() + within;
        do {
            int status = -1;
            if (gui::testing::has_exited(pid, &status)) {
                if (pid == pid_) pid_ = -1;
                return status;
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < end);
        return std::nullopt;
    }
    // The program's windows, waiting for at least `count` of them to be mapped.
    std::vector<std::string> windows(std::size_t count = 1, std::chrono::milliseconds within = 60s) {
        const auto end = std::chrono::steady_clock::now() + within;
        std::vector<std::string> ids;
        do {
            ids.clear();
            std::istringstream lines(
                run({"xdotool", "search", "--onlyvisible", "--class", "org.folvane.Folvane"}));
            for (std::string line; std::getline(lines, line);)
                if (!line.empty()) ids.push_back(line);
            if (ids.size() >= count) return ids;
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < end);
        return ids;
    }
    std::string main_window() {
        auto ids = windows();
        return ids.empty() ? std::string() : ids.front();
    }
    std::string property(const std::string& id, const char* name) { return run({"xprop", "-id", id, name}); }
    void click_close_button(const std::string& id) {
        run({"xdotool", "mousemove", "--window", id, "24", "23"});
        std::this_thread::sleep_for(200ms);
        run({"xdotool", "click", "1"});
    }
    void keys(const std::string& id, const char* keys) {
        run({"xdotool", "windowfocus", "--sync", id});
        std::this_thread::sleep_for(300ms);
        run({"xdotool", "key", "--clearmodifiers", keys});
    }
    // Tab to the prompt's button (1 the first) and press it.
    void press_prompt_button(const std::string& id, int tabs) {
        run({"xdotool", "windowfocus", "--sync", id});
        std::this_thread::sleep_for(300ms);
        for (int i = 0; i < tabs; ++i) {
            run({"xdotool", "key", "Tab"});
            std::this_thread::sleep_for(200ms);
        }
        run({"xdotool", "key", "Return"});
    }
    void write_notes() { std::ofstream(home_.path() / "notes.txt") << "Notes for the flyer.\n"; }
    std::size_t session_folders() {
        std::error_code error;
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(data() / "recovery", error))
            count += entry.is_directory() ? 1 : 0;
        return count;
    }

    gui::testing::Xvfb xvfb_{"1920x1080x24"};
    shell::testing::TempFolder home_;
    platform::testing::EnvironmentGuard home_env_{"HOME", home_.path().string()};
    platform::testing::EnvironmentGuard data_env_{"XDG_DATA_HOME", std::nullopt};
    platform::testing::EnvironmentGuard runtime_env_{"XDG_RUNTIME_DIR", (home_.path() / "run").string()};
    platform::testing::EnvironmentGuard language_env_{"LANGUAGE", "en"};
    pid_t pid_ = -1;
};

TEST_F(RealStart, TheFirstStartShowsOneMainWindow) {
    start();
    const std::string id = main_window();
    ASSERT_FALSE(id.empty());
    EXPECT_NE(property(id, "WM_CLASS").find("\"org.folvane.Folvane\""), std::string::npos);
    EXPECT_NE(property(id, "WM_NAME").find("\"Folvane\""), std::string::npos);
    const std::string geometry = run({"xdotool", "getwindowgeometry", id});
    EXPECT_NE(geometry.find("Geometry: 1400x880"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Position: 260,100"), std::string::npos) << geometry;  // centred
    EXPECT_NE(property(id, "WM_NORMAL_HINTS").find("minimum size: 960 by 600"), std::string::npos);
    // The first frame may come a while after the window is mapped on a busy machine.
    const auto shot = home_.path() / "shot.png";
    std::string colours;
    for (int i = 0; i < 60; ++i) {
        run({"import", "-window", id, shot.string()});
        colours = run({"convert", shot.string(), "-format", "%k", "info:"});
        if (std::atoi(colours.c_str()) > 1) break;
        std::this_thread::sleep_for(500ms);
    }
    EXPECT_GT(std::atoi(colours.c_str()), 1) << colours;
    EXPECT_EQ(windows().size(), 1u);
    EXPECT_EQ(session_folders(), 1u);
}

// The portal's side of a changed colour scheme: 1 is dark, anything else light.
void signal_colour_scheme(std::uint32_t scheme) {
    sd_bus* bus = nullptr;
    ASSERT_GE(sd_bus_open_user(&bus), 0);
    ASSERT_GE(sd_bus_request_name(bus, "org.freedesktop.portal.Desktop", 0), 0);
    ASSERT_GE(sd_bus_emit_signal(bus, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
                                 "SettingChanged", "ssv", "org.freedesktop.appearance", "color-scheme", "u",
                                 scheme),
              0);
    sd_bus_flush_close_unref(bus);
}

TEST_F(RealStart, TheWindowFollowsTheDesktopTurningDarkAndLightWhileItRuns) {
    platform::testing::PrivateBus bus;
    if (bus.address.empty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    platform::testing::EnvironmentGuard bus_env("DBUS_SESSION_BUS_ADDRESS", bus.address);
    start();
    const std::string id = main_window();
    ASSERT_FALSE(id.empty());
    const auto shot = home_.path() / "shot.png";
    auto brightness = [&] {
        run({"import", "-window", id, shot.string()});
        return std::atof(
            run({"convert", shot.string(), "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"}).c_str());
    };
    // The window is light once its first frame is drawn, then follows each signal.
    auto settles = [&](auto done) {
        const auto end = std::chrono::steady_clock::now() + 30s;
        double seen = brightness();
        while (!done(seen) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(200ms);
            seen = brightness();
        }
        return seen;
    };
    const double light = settles([](double b) { return b > 0.6; });
    ASSERT_GT(light, 0.6);
    signal_colour_scheme(1);
    EXPECT_LT(settles([](double b) { return b < 0.3; }), 0.3);
    signal_colour_scheme(2);
    EXPECT_GT(settles([](double b) { return b > 0.6; }), 0.6);
    ::kill(pid_, SIGTERM);
    EXPECT_EQ(exit_status(20s), 0);
}

TEST_F(RealStart, ADocumentOnTheCommandLineNamesTheWindow) {
    std::filesystem::copy_file(FOLVANE_SAMPLE_DOCUMENT, home_.path() / "Brochure.qrld");
    start({(home_.path() / "Brochure.qrld").string()});
    const std::string id = main_window();
    ASSERT_FALSE(id.empty());
    std::string title;
    for (int i = 0; i < 100; ++i) {
        title = property(id, "WM_NAME");
        if (title.find("Brochure.qrld") != std::string::npos) break;
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_NE(title.find("\"Brochure.qrld\""), std::string::npos) << title;
    ::kill(pid_, SIGTERM);
    EXPECT_EQ(exit_status(20s), 0);
}

TEST_F(RealStart, EveryQuitSourceEndsARunWithNothingUnsaved) {
    const char* sources[] = {"ctrl+q", "SIGTERM", "SIGINT", "close button"};
    for (const std::string source : sources) {
        start();
        const std::string id = main_window();
        ASSERT_FALSE(id.empty()) << source;
        std::this_thread::sleep_for(500ms);
        if (source == "ctrl+q") {
            keys(id, "ctrl+q");
        } else if (source == "SIGTERM") {
            ::kill(pid_, SIGTERM);
        } else if (source == "SIGINT") {
            ::kill(pid_, SIGINT);
        } else {
            click_close_button(id);
        }
        EXPECT_EQ(exit_status(20s), 0) << source;
        EXPECT_EQ(session_folders(), 0u) << source;
    }
}

TEST_F(RealStart, UnsavedWorkKeepsTheRunAskingUntilDontSave) {
    write_notes();
    for (const std::string source : {"SIGTERM", "close button"}) {
        start({(home_.path() / "notes.txt").string()});  // a new document, never saved
        const std::string id = main_window();
        ASSERT_FALSE(id.empty()) << source;
        std::this_thread::sleep_for(1s);
        if (source == "SIGTERM") {
            ::kill(pid_, SIGTERM);
        } else {
            click_close_button(id);
        }
        EXPECT_FALSE(exit_status(2s)) << source;  // the question waits for its answer
        press_prompt_button(id, 2);               // "Don’t Save"
        EXPECT_EQ(exit_status(20s), 0) << source;
        EXPECT_EQ(session_folders(), 0u) << source;
    }
}

TEST_F(RealStart, AfterACrashTheNextStartOffersTheCopyAndOpensItUnsaved) {
    std::filesystem::copy_file(FOLVANE_SAMPLE_DOCUMENT, home_.path() / "notes.qrld");
    start({(home_.path() / "notes.qrld").string()});
    const std::string first = main_window();
    ASSERT_FALSE(first.empty());
    // The edit: every object of the first page deleted.
    keys(first, "ctrl+a");
    keys(first, "Delete");
    // The journal comes 30 s after the first unsaved change.
    const auto end = std::chrono::steady_clock::now() + 60s;
    auto journal = [&] {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data() / "recovery", error))
            if (entry.path().extension() == ".journal") return true;
        return false;
    };
    while (!journal() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(journal());
    std::this_thread::sleep_for(1s);
    ::kill(pid_, SIGKILL);
    EXPECT_EQ(exit_status(5s), -1);

    start();
    const std::string id = main_window();
    ASSERT_FALSE(id.empty());
    std::this_thread::sleep_for(1s);
    press_prompt_button(id, 1);  // "Open the Copy"
    std::this_thread::sleep_for(1s);
    EXPECT_NE(property(id, "WM_NAME").find("notes.qrld (recovered)"), std::string::npos)
        << property(id, "WM_NAME");
    // The copy is open and unsaved: quitting asks about it.
    ::kill(pid_, SIGTERM);
    EXPECT_FALSE(exit_status(2s));
    press_prompt_button(id, 2);
    EXPECT_EQ(exit_status(20s), 0);
}

// Without a window manager, hiding shows as each window's request to be iconified, sent to the root.
TEST_F(RealStart, CtrlHHidesTheApplicationFromTheSettingsWindowOnly) {
    const std::filesystem::path sent = home_.path() / "root-events";
    auto listener =
        gui::testing::spawn({"sh", "-c", "exec xev -root -event substructure > " + sent.string()});
    ASSERT_TRUE(listener);
    start();
    const std::string id = main_window();
    ASSERT_FALSE(id.empty());
    const auto iconify_requests = [&] {
        std::ifstream in(sent);
        std::size_t count = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find("WM_CHANGE_STATE") != std::string::npos) ++count;
        return count;
    };
    keys(id, "ctrl+h");  // the editor's frame edges
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(iconify_requests(), 0u);

    keys(id, "ctrl+comma");
    auto both = windows(2, 20s);
    ASSERT_EQ(both.size(), 2u);
    const std::string settings = both[0] == id ? both[1] : both[0];
    keys(settings, "ctrl+h");
    for (int i = 0; i < 50 && iconify_requests() < 2; ++i) std::this_thread::sleep_for(100ms);
    EXPECT_EQ(iconify_requests(), 2u);
    ::kill(*listener, SIGKILL);
    ::waitpid(*listener, nullptr, 0);
    ::kill(pid_, SIGTERM);
    EXPECT_EQ(exit_status(20s), 0);
}

TEST_F(RealStart, ASecondLaunchHandsItsFileToTheFirstAndEnds) {
    std::filesystem::copy_file(FOLVANE_SAMPLE_DOCUMENT, home_.path() / "other.qrld");
    start();
    ASSERT_FALSE(main_window().empty());
    auto second = launch({(home_.path() / "other.qrld").string()});
    ASSERT_TRUE(second);
    EXPECT_EQ(exit_status(20s, *second), 0);
    // The first opened it: it heads the recent documents.
    const auto recent = data() / "recent.json";
    for (int i = 0; i < 100 && !std::filesystem::exists(recent); ++i) std::this_thread::sleep_for(100ms);
    std::ifstream in(recent);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("other.qrld"), std::string::npos) << text.str();
    EXPECT_EQ(windows().size(), 1u);
    // The window's title follows the document in view.
    std::string title;
    for (int i = 0; i < 100; ++i) {
        title = property(main_window(), "WM_NAME");
        if (title.find("other.qrld") != std::string::npos) break;
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_NE(title.find("\"other.qrld\""), std::string::npos) << title;
    ::kill(pid_, SIGTERM);
    EXPECT_EQ(exit_status(20s), 0);
}

TEST_F(RealStart, SettingsOpenOnceClosingThemLeavesTheRunClosingTheMainWindowEndsIt) {
    start();
    const std::string id = main_window();
    ASSERT_FALSE(id.empty());
    keys(id, "ctrl+comma");
    auto both = windows(2, 20s);
    ASSERT_EQ(both.size(), 2u);
    const std::string settings = both[0] == id ? both[1] : both[0];
    EXPECT_NE(property(settings, "WM_NAME").find("\"Settings\""), std::string::npos);
    keys(id, "ctrl+comma");
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(windows(2).size(), 2u);

    click_close_button(settings);
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(windows().size(), 1u);
    EXPECT_FALSE(exit_status(500ms));

    keys(id, "ctrl+comma");
    ASSERT_EQ(windows(2, 20s).size(), 2u);
    click_close_button(id);
    EXPECT_EQ(exit_status(20s), 0);
}

}  // namespace
}  // namespace quirel_app::startup
