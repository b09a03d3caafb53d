#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "doc/package_contents.hpp"
#include "doc/package_writer.hpp"
#include "doc_format/content.hpp"
#include "gui/tests/xvfb.hpp"
#include "layout/model/default_document.hpp"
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
            if (ended()) break;
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < end);
        return ids;
    }
    // The program has ended, though it is not reaped yet.
    bool ended() const {
        siginfo_t info{};
        return pid_ > 0 && ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == pid_;
    }
    // The first window; none, with the reason told, when none showed.
    std::string main_window() {
        auto ids = windows();
        if (!ids.empty()) return ids.front();
        if (const auto status = ended() ? exit_status(0ms) : std::nullopt)
            ADD_FAILURE() << "the program ended before it showed a window, with status " << *status;
        else
            ADD_FAILURE() << "the program still runs and has shown no window";
        return {};
    }
    std::string property(const std::string& id, const char* name) { return run({"xprop", "-id", id, name}); }
    // Polls `done` until it holds; false at the deadline.
    static bool eventually(const std::function<bool()>& done, std::chrono::milliseconds within = 60s) {
        const auto end = std::chrono::steady_clock::now() + within;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(100ms);
        }
        return true;
    }
    bool title_has(const std::string& id, const std::string& text) {
        return eventually([&] { return property(id, "WM_NAME").find(text) != std::string::npos; });
    }
    bool visible_windows_become(std::size_t count) {
        return eventually([&] { return windows(0, 0ms).size() == count; });
    }
    // The window's picture now, in a file of its own.
    std::filesystem::path shot(const std::string& id, const char* name) {
        const auto file = home_.path() / (std::string(name) + ".png");
        std::filesystem::remove(file);
        run({"import", "-window", id, file.string()});
        return file;
    }
    // The share of the window's pixels that differ between two pictures of it; all when one is missing.
    double differing_share(const std::filesystem::path& a, const std::filesystem::path& b) {
        const std::string share = run({"convert", a.string(), b.string(), "-compose", "difference",
                                       "-composite", "-threshold", "0", "-format", "%[fx:mean]", "info:"});
        return share.empty() ? 1.0 : std::stod(share);
    }
    // The app has drawn its first frame: the window shows more than one colour.
    bool drawn(const std::string& id) {
        return eventually([&] {
            const auto file = shot(id, "drawn");
            return std::atoi(run({"convert", file.string(), "-format", "%k", "info:"}).c_str()) > 1;
        });
    }
    // The window's picture once it has stopped changing (pages drawn in tiles, a window opened):
    // two pictures in a row the same.
    std::filesystem::path settled_shot(const std::string& id) {
        std::filesystem::path last = shot(id, "settled-0");
        int n = 0;
        (void)eventually([&] {
            const auto next = shot(id, n % 2 ? "settled-0" : "settled-1");
            ++n;
            const bool same = differing_share(last, next) == 0;
            last = next;
            return same;
        });
        return last;
    }
    // Something the size of a prompt came onto the window since `before` was taken; a hovered button
    // changes a tenth of what this asks.
    bool prompt_drawn(const std::string& id, const std::filesystem::path& before) {
        return eventually([&] { return differing_share(before, shot(id, "now")) > 0.002; });
    }
    // The keyboard goes to the window: X has given it the focus. The app takes keys from then on,
    // in the order X sends them, once it has drawn its first frame.
    bool focus(const std::string& id) {
        run({"xdotool", "windowfocus", "--sync", id});
        return eventually([&] { return run({"xdotool", "getwindowfocus"}) == id + "\n"; });
    }
    void click_close_button(const std::string& id) {
        run({"xdotool", "mousemove", "--window", id, "24", "23", "click", "1"});
    }
    void keys(const std::string& id, const char* keys) {
        ASSERT_TRUE(focus(id)) << id;
        run({"xdotool", "key", "--clearmodifiers", keys});
    }
    // Tab to the prompt's button (1 the first) and press it.
    void press_prompt_button(const std::string& id, int tabs) {
        ASSERT_TRUE(focus(id)) << id;
        for (int i = 0; i < tabs; ++i) run({"xdotool", "key", "Tab"});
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
    EXPECT_TRUE(drawn(id));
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
    EXPECT_EQ(exit_status(60s), 0);
}

TEST_F(RealStart, ADocumentOnTheCommandLineNamesTheWindow) {
    std::filesystem::copy_file(FOLVANE_SAMPLE_DOCUMENT, home_.path() / "Brochure.qrld");
    start({(home_.path() / "Brochure.qrld").string()});
    const std::string id = main_window();
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(title_has(id, "\"Brochure.qrld\"")) << property(id, "WM_NAME");
    ::kill(pid_, SIGTERM);
    EXPECT_EQ(exit_status(60s), 0);
}

TEST_F(RealStart, EveryQuitSourceEndsARunWithNothingUnsaved) {
    const char* sources[] = {"ctrl+q", "SIGTERM", "SIGINT", "close button"};
    for (const std::string source : sources) {
        start();
        const std::string id = main_window();
        ASSERT_FALSE(id.empty()) << source;
        ASSERT_TRUE(drawn(id)) << source;
        if (source == "ctrl+q") {
            keys(id, "ctrl+q");
        } else if (source == "SIGTERM") {
            ::kill(pid_, SIGTERM);
        } else if (source == "SIGINT") {
            ::kill(pid_, SIGINT);
        } else {
            click_close_button(id);
        }
        EXPECT_EQ(exit_status(60s), 0) << source;
        EXPECT_EQ(session_folders(), 0u) << source;
    }
}

TEST_F(RealStart, UnsavedWorkKeepsTheRunAskingUntilDontSave) {
    write_notes();
    for (const std::string source : {"SIGTERM", "close button"}) {
        start({(home_.path() / "notes.txt").string()});  // a new document, never saved
        const std::string id = main_window();
        ASSERT_FALSE(id.empty()) << source;
        ASSERT_TRUE(drawn(id)) << source;
        const auto before = settled_shot(id);
        if (source == "SIGTERM") {
            ::kill(pid_, SIGTERM);
        } else {
            click_close_button(id);
        }
        ASSERT_TRUE(prompt_drawn(id, before)) << source;
        EXPECT_FALSE(exit_status(2s)) << source;  // the question waits for its answer
        press_prompt_button(id, 2);               // "Don’t Save"
        EXPECT_EQ(exit_status(60s), 0) << source;
        EXPECT_EQ(session_folders(), 0u) << source;
    }
}

TEST_F(RealStart, AfterACrashTheNextStartOffersTheCopyAndOpensItUnsaved) {
    std::filesystem::copy_file(FOLVANE_SAMPLE_DOCUMENT, home_.path() / "notes.qrld");
    start({(home_.path() / "notes.qrld").string()});
    const std::string first = main_window();
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(drawn(first));
    // The edit: every object of the first page deleted.
    keys(first, "ctrl+a");
    keys(first, "Delete");
    // The journal comes 30 s after the first unsaved change.
    const auto end = std::chrono::steady_clock::now() + 120s;
    // A journal is whole once its state is written, the last of its files.
    auto journal = [&] {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data() / "recovery", error))
            if (entry.path().extension() == ".journal" &&
                std::filesystem::exists(entry.path() / "state.json"))
                return true;
        return false;
    };
    while (!journal() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(journal());
    ::kill(pid_, SIGKILL);
    EXPECT_EQ(exit_status(60s), -1);

    start();
    const std::string id = main_window();
    ASSERT_FALSE(id.empty());
    // The offer opens with the window, so it is in its first frame.
    ASSERT_TRUE(drawn(id));
    press_prompt_button(id, 1);  // "Open the Copy"
    EXPECT_TRUE(title_has(id, "notes.qrld (recovered)")) << property(id, "WM_NAME");
    // The copy is open and unsaved: quitting asks about it.
    const auto before = settled_shot(id);
    ::kill(pid_, SIGTERM);
    ASSERT_TRUE(prompt_drawn(id, before));
    EXPECT_FALSE(exit_status(2s));
    press_prompt_button(id, 2);
    EXPECT_EQ(exit_status(60s), 0);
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
    ASSERT_TRUE(drawn(id));
    const auto iconify_requests = [&] {
        std::ifstream in(sent);
        std::size_t count = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find("WM_CHANGE_STATE") != std::string::npos) ++count;
        return count;
    };
    keys(id, "ctrl+h");  // the editor's frame edges
    keys(id, "ctrl+comma");
    auto both = windows(2);
    ASSERT_EQ(both.size(), 2u);
    const std::string settings = both[0] == id ? both[1] : both[0];
    ASSERT_TRUE(drawn(settings));
    // The listener has seen the settings window come, so it will see what follows.
    ASSERT_TRUE(eventually([&] {
        std::ifstream in(sent);
        return std::string(std::istreambuf_iterator<char>(in), {}).find("MapNotify") != std::string::npos;
    }));
    // Keys are handled in order: the editor's Ctrl+H came before the window it opened.
    EXPECT_EQ(iconify_requests(), 0u);
    keys(settings, "ctrl+h");
    EXPECT_TRUE(eventually([&] { return iconify_requests() >= 2; }));
    EXPECT_EQ(iconify_requests(), 2u);
    ::kill(*listener, SIGKILL);
    ::waitpid(*listener, nullptr, 0);
    ::kill(pid_, SIGTERM);
    EXPECT_EQ(exit_status(60s), 0);
}

TEST_F(RealStart, ASecondLaunchHandsItsFileToTheFirstAndEnds) {
    std::filesystem::copy_file(FOLVANE_SAMPLE_DOCUMENT, home_.path() / "other.qrld");
    start();
    ASSERT_FALSE(main_window().empty());
    auto second = launch({(home_.path() / "other.qrld").string()});
    ASSERT_TRUE(second);
    EXPECT_EQ(exit_status(60s, *second), 0);
    // The first opened it: it heads the recent documents.
    const auto recent = data() / "recent.json";
    const auto recent_text = [&] {
        std::ifstream in(recent);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_TRUE(eventually([&] { return recent_text().find("other.qrld") != std::string::npos; }))
        << recent_text();
    EXPECT_EQ(windows().size(), 1u);
    // The window's title follows the document in view.
    EXPECT_TRUE(title_has(main_window(), "\"other.qrld\"")) << property(main_window(), "WM_NAME");
    ::kill(pid_, SIGTERM);
    EXPECT_EQ(exit_status(60s), 0);
}

TEST_F(RealStart, SettingsOpenOnceClosingThemLeavesTheRunClosingTheMainWindowEndsIt) {
    start();
    const std::string id = main_window();
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(drawn(id));
    keys(id, "ctrl+comma");
    auto both = windows(2);
    ASSERT_EQ(both.size(), 2u);
    const std::string settings = both[0] == id ? both[1] : both[0];
    EXPECT_NE(property(settings, "WM_NAME").find("\"Settings\""), std::string::npos);
    ASSERT_TRUE(drawn(settings));
    // A second Ctrl+, opens no second window: once the one window is closed, only the main one is
    // left (the key was handled before the click).
    keys(id, "ctrl+comma");
    click_close_button(settings);
    EXPECT_TRUE(visible_windows_become(1));

    // The run goes on: Settings open again.
    keys(id, "ctrl+comma");
    ASSERT_EQ(windows(2).size(), 2u);
    EXPECT_FALSE(exit_status(0ms));
    click_close_button(id);
    EXPECT_EQ(exit_status(60s), 0);
}

// A fresh account has no documents folder: the first save makes it, private, and writes the file there.
TEST_F(RealStart, TheFirstSaveOnAFreshAccountGoesToANewDocumentsFolder) {
    write_notes();
    start({(home_.path() / "notes.txt").string()});  // a new document, never saved
    const std::string id = main_window();
    ASSERT_FALSE(id.empty());
    const auto documents = home_.path() / "Documents";
    ASSERT_FALSE(std::filesystem::exists(documents));
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (property(id, "WM_NAME").find("notes") == std::string::npos &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(100ms);
    // The panel makes the folder as it opens, with its name field focused: Return saves.
    keys(id, "ctrl+s");
    while (!std::filesystem::exists(documents) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(std::filesystem::is_directory(documents));
    EXPECT_EQ(std::filesystem::status(documents).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    keys(id, "Return");
    const auto saved = documents / "notes.qrld";
    while (!std::filesystem::exists(saved) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(std::filesystem::exists(saved));
    // The file is in place before the window hears the save has ended, which then puts it among the
    // recent documents; a quit in between would ask about unsaved work.
    const auto recent_text = [&] {
        std::ifstream in(data() / "recent.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_TRUE(eventually([&] { return recent_text().find(saved.string()) != std::string::npos; }))
        << recent_text();
    EXPECT_TRUE(title_has(id, "\"notes.qrld\"")) << property(id, "WM_NAME");
    ::kill(pid_, SIGTERM);
    EXPECT_EQ(exit_status(60s), 0);
}

// Without a window manager nobody else gives the keyboard back when the settings window goes.
TEST_F(RealStart, EscapeClosesTheSettingsAndTheKeysReachTheMainWindowAgain) {
    start();
    const std::string id = main_window();
    ASSERT_FALSE(id.empty());
    keys(id, "ctrl+comma");
    auto both = windows(2, 20s);
    ASSERT_EQ(both.size(), 2u);
    const std::string settings = both[0] == id ? both[1] : both[0];
    // The pointer off both windows, so keys go only where the keyboard focus is.
    run({"xdotool", "mousemove", "5", "5"});
    keys(settings, "Escape");
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (windows().size() != 1 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(100ms);
    ASSERT_EQ(windows().size(), 1u);
    run({"xdotool", "key", "--clearmodifiers", "ctrl+comma"});
    EXPECT_EQ(windows(2, 20s).size(), 2u);
    ::kill(pid_, SIGTERM);
    EXPECT_EQ(exit_status(60s), 0);
}

// A document of three pages, each filled with pure red, green and blue.
void write_colour_pages(const std::filesystem::path& path) {
    namespace model = layout::model;
    model::Document d = model::default_styles(model::Setup{});
    d.pages.resize(3);
    const model::Rgb colours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (std::size_t p = 0; p < 3; ++p) {
        model::Item item;
        item.id = 100 + p;
        item.kind = model::Shape{model::Rectangle{}};
        item.bounds = {-20, -20, d.setup.width + 20, d.setup.height + 20};
        item.appearance.fill =
            model::Paint{model::Solid{model::ColorRef{model::Color{model::Process{colours[p]}}}}};
        d.pages.make_mut(p).items = model::ItemList(std::vector{item});
    }
    d.next_id = 1000;
    auto content = doc_format::write_content(doc_format::document_from_layout(std::move(d)), {});
    ASSERT_TRUE(content.has_value());
    auto contents = doc::package_contents_from(std::move(*content));
    ASSERT_TRUE(contents.has_value());
    ASSERT_TRUE(doc::write_document_package(path, *contents, {}, false).has_value());
}

// The pure colours, left to right, along one row of a screenshot's bottom band: "rgb" for red, then
// green, then blue. Each colour counts once, at its first run of a few pixels.
std::string colour_order(const std::filesystem::path& png, int band) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    std::string best;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        const int width = cairo_image_surface_get_width(image),
                  height = cairo_image_surface_get_height(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = std::max(0, height - band); y < height; ++y) {
            std::string order;
            char run_of = 0;
            int run = 0;
            for (int x = 0; x < width; ++x) {
                std::uint32_t argb;
                std::memcpy(&argb, data + y * stride + x * 4, 4);
                const int r = argb >> 16 & 0xff, g = argb >> 8 & 0xff, b = argb & 0xff;
                const char c = r > 200 && g < 60 && b < 60   ? 'r'
                               : g > 150 && r < 60 && b < 60 ? 'g'
                               : b > 200 && r < 60 && g < 60 ? 'b'
                                                             : 0;
                run = c && c == run_of ? run + 1 : (c ? 1 : 0);
                run_of = c;
                if (run == 4 && order.find(c) == std::string::npos) order.push_back(c);
            }
            if (order.size() > best.size()) best = order;
        }
    }
    cairo_surface_destroy(image);
    return best;
}

// The pure colour covering most of a screenshot above its bottom band: 'r', 'g' or 'b', else 0.
char main_colour(const std::filesystem::path& png, int band) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    std::size_t counts[3] = {0, 0, 0};
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        const int width = cairo_image_surface_get_width(image),
                  height = cairo_image_surface_get_height(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < height - band; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint32_t argb;
                std::memcpy(&argb, data + y * stride + x * 4, 4);
                const int r = argb >> 16 & 0xff, g = argb >> 8 & 0xff, b = argb & 0xff;
                counts[0] += r > 200 && g < 60 && b < 60;
                counts[1] += g > 150 && r < 60 && b < 60;
                counts[2] += b > 200 && r < 60 && g < 60;
            }
        }
    }
    cairo_surface_destroy(image);
    const std::size_t most = *std::max_element(std::begin(counts), std::end(counts));
    if (most == 0) return 0;
    return most == counts[0] ? 'r' : most == counts[1] ? 'g' : 'b';
}

// Go to Page opens with its number selected: the typed digit replaces it and Return goes there.
TEST_F(RealStart, GoToPageTakesTheTypedNumberAndReturn) {
    write_colour_pages(home_.path() / "Colours.qrld");
    start({(home_.path() / "Colours.qrld").string()});
    const std::string id = main_window();
    ASSERT_FALSE(id.empty());
    const auto shot = home_.path() / "shot.png";
    const auto shows = [&](auto wanted) {
        const auto end = std::chrono::steady_clock::now() + 30s;
        do {
            run({"import", "-window", id, shot.string()});
            if (wanted(main_colour(shot, 220))) return true;
            std::this_thread::sleep_for(250ms);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    };
    ASSERT_TRUE(shows([](char c) { return c == 'r'; }));
    const auto signature = [&] { return run({"identify", "-format", "%#", shot.string()}); };
    // Settled first: the thumbnails drawn, nothing else changing.
    std::string before = signature();
    for (auto settle = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < settle;) {
        std::this_thread::sleep_for(500ms);
        run({"import", "-window", id, shot.string()});
        const std::string now = signature();
        if (now == before) break;
        before = now;
    }
    keys(id, "ctrl+j");
    // The sheet has opened once the window's picture changed.
    const auto end = std::chrono::steady_clock::now() + 30s;
    do {
        run({"import", "-window", id, shot.string()});
        if (signature() != before) break;
        std::this_thread::sleep_for(250ms);
    } while (std::chrono::steady_clock::now() < end);
    ASSERT_NE(signature(), before);
    run({"xdotool", "type", "3"});
    run({"xdotool", "key", "Return"});
    EXPECT_TRUE(shows([](char c) { return c == 'b'; }));
    ::kill(pid_, SIGTERM);
    EXPECT_EQ(exit_status(60s), 0);
}

// The pages strip's thumbnails show each page in its own colour, in page order.
TEST_F(RealStart, ThumbnailsOfRedGreenAndBluePagesKeepTheirColours) {
    write_colour_pages(home_.path() / "Colours.qrld");
    start({(home_.path() / "Colours.qrld").string()});
    const std::string id = main_window();
    ASSERT_FALSE(id.empty());
    const auto shot = home_.path() / "shot.png";
    std::string order;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (order.size() < 3 && std::chrono::steady_clock::now() < end) {
        run({"import", "-window", id, shot.string()});
        order = colour_order(shot, 220);
        if (order.size() < 3) std::this_thread::sleep_for(250ms);
    }
    EXPECT_EQ(order, "rgb");
    ::kill(pid_, SIGTERM);
    EXPECT_EQ(exit_status(60s), 0);
}

}  // namespace
}  // namespace quirel_app::startup
