// Start-up: the launch step with its state files read until the main window's first frame is
// painted (headless), and the program started on an X server until its window is mapped.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "bench/bench_main.hpp"
#include "bench/fresh_home.hpp"
#include "gui/tests/xvfb.hpp"
#include "gui/window.hpp"
#include "gui_kit/icons.hpp"
#include "quirel_app/startup/launch.hpp"
#include "quirel_app/startup/tests/launch_as_program.hpp"
#include "shell/app_info.hpp"
#include "shell/main_window.hpp"

namespace {

using namespace std::chrono_literals;

// A data folder of its own with a few recent documents, so the loader has something to read.
struct BenchHome {
    bench::FreshHome home{"launch"};
    BenchHome() {
        const auto data = home.root / "data" / "org.folvane.Folvane";
        std::filesystem::create_directories(data);
        std::ofstream(data / "recent.json") << R"({"paths": ["/tmp/a.qrld", "/tmp/b.qrld"]})";
        std::ofstream(data / "preferences.json") << R"({"language": "en", "polygon_sides": 6})";
    }
};

void BM_LaunchToFirstFrame(benchmark::State& state) {
    shell::set_app(shell::folvane_app_info());
    BenchHome home;
    for (auto _ : state) {
        gui::AppOptions options;
        options.assets = std::make_shared<gui_kit::KitAssets>();
        gui::App app(options);
        const auto start = std::chrono::steady_clock::now();
        quirel_app::startup::testing::launch_as_program(app);
        gui::Window* window = nullptr;
        if (auto id = shell::main_window(app)) window = app.window(*id);
        while (window && window->frame_count() == 0) app.run_until_idle();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!window) {
            state.SkipWithError("no main window");
            break;
        }
        app.quit();
    }
}
BENCHMARK(BM_LaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

std::string visible_windows() {
    const std::string file =
        std::filesystem::temp_directory_path() / ("folvane-bench-xdotool-" + std::to_string(::getpid()));
    const std::string command =
        "xdotool search --onlyvisible --class org.folvane.Folvane > " + file + " 2>/dev/null";
    (void)std::system(command.c_str());
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(file);
    return text.str();
}

void BM_ExecToMappedWindow(benchmark::State& state) {
    gui::testing::Xvfb xvfb("1920x1080x24");
    if (!xvfb.running()) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    BenchHome home;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto pid = gui::testing::spawn({FOLVANE_BINARY});
        if (!pid) {
            state.SkipWithError("the program did not start");
            break;
        }
        bool mapped = false;
        while (!mapped && std::chrono::steady_clock::now() - start < 60s) {
            mapped = !visible_windows().empty();
            if (!mapped) std::this_thread::sleep_for(5ms);
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ::kill(*pid, SIGTERM);
        int status = 0;
        ::waitpid(*pid, &status, 0);
        if (!mapped) {
            state.SkipWithError("no window was mapped");
            break;
        }
    }
}
// One program start a run; --benchmark_repetitions gives more.
BENCHMARK(BM_ExecToMappedWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
