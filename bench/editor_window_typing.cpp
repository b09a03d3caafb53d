// Typing in the real editor window on the 1,100-page novel: the program's own launch step on an X
// server of its own, the caret on page 250, keys pressed through XTest at 20 a second (Return now and
// then, and enough letters to add lines), each timed from the press until the window shows a frame
// with the edit in it and every visible tile drawn anew. Resident memory before and after.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_main.hpp"
#include "bench/fresh_home.hpp"
#include "bench/novel_document.hpp"
#include "canvas/view/tile_canvas.hpp"
#include "doc_format/document_state.hpp"
#include "gui/sdl_platform.hpp"
#include "gui/tests/xvfb.hpp"
#include "gui/window.hpp"
#include "gui_kit/icons.hpp"
#include "layout/compose/story_text_model.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/editor_services.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/startup/launch.hpp"
#include "shell/app_info.hpp"
#include "shell/main_window.hpp"

// Last: Xlib's macros would clash with the framework's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using quirel_app::editor::Editor;
using quirel_app::editor::EditorContext;
using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::size_t(q * double(values.size() - 1))];
}

// The program as it starts from the command line, on its own X server, with the novel open.
class Program {
  public:
    template <typename F>
    void edit(F&& f) {
        (void)app_->update_window(window_id_, [&](gui::Window& w, gui::App& a) {
            editor_->update(a, [&](Editor& e, EditorContext& cx) { f(e, w, cx); });
        });
    }
    template <typename F>
    auto read(F&& f) {
        return f(editor_->read(*app_));
    }

    bool start(std::string& error) {
        if (!xvfb_.running()) return error = "Xvfb could not be started", false;
        shell::set_app(shell::folvane_app_info());
        auto started = gui::sdl::SdlPlatform::start();
        if (!started) return error = "no SDL video", false;
        platform_ = std::move(*started);
        gui::AppOptions options;
        options.clipboard = platform_->clipboard();
        options.assets = std::make_shared<gui_kit::KitAssets>();
        app_ = std::make_unique<gui::App>(options);
        platform_->attach(*app_);
        auto [quit_sender, quit_receiver] = base::mpsc::unbounded<shell::QuitRequest>();
        auto [opened_sender, opened_receiver] = base::mpsc::unbounded<std::vector<std::string>>();
        quirel_app::startup::on_launched(shell::LaunchState{{},
                                                            shell::StateLoader::start(),
                                                            std::move(quit_sender),
                                                            std::move(quit_receiver),
                                                            std::move(opened_receiver),
                                                            nullptr},
                                         *app_);
        const auto id = shell::main_window(*app_);
        if (!id || !app_->has_global<quirel_app::editor::ActiveEditor>())
            return error = "no main window", false;
        window_id_ = *id;
        auto editor = app_->global<quirel_app::editor::ActiveEditor>().editor.upgrade();
        if (!editor) return error = "no editor", false;
        editor_ = std::move(*editor);
        if (!wait_for([&] { return window().frame_count() > 0; }, 60s))
            return error = "the window never drew", false;
        display_ = XOpenDisplay(xvfb_.display().c_str());
        if (!display_) return error = "no X display", false;
        return true;
    }

    ~Program() {
        if (display_) XCloseDisplay(display_);
        editor_.reset();
        if (platform_) platform_->detach();
        app_.reset();
        platform_.reset();
    }

    // Opens the novel and puts the caret at the start of the first paragraph on `page`, in view.
    bool open_novel(std::size_t pages, std::size_t page, std::string& error) {
        layout::model::Document novel = bench::novel_document(pages);
        edit([&](Editor& e, gui::Window& w, EditorContext& cx) {
            quirel_app::editor::open_new_document(e, doc_format::document_from_layout(std::move(novel)),
                                                  "Novel", quirel_app::editor::no_sample, w, cx);
            auto& tab = *e.current();
            const auto& layout = quirel_app::editor::current_layout(tab);
            for (const auto& story : *layout.composition) {
                if (story.story_id != bench::kNovelStory) continue;
                for (const auto& line : story.lines) {
                    const auto& frame = story.frames[line.chain_frame];
                    if (frame.page_index < page) continue;
                    const layout::model::TextPos at{line.block, 0};
                    tab.caret = quirel_app::editor::TextCaret{frame.item_id, bench::kNovelStory, at, at};
                    break;
                }
            }
            if (e.services && e.services->show_page) e.services->show_page(e, page, false, w, cx);
            w.focus(e.canvas_focus);
            cx.notify();
        });
        if (!read([](const Editor& e) { return e.current() && e.current()->caret; }))
            return error = "no caret on the page", false;
        XSetInputFocus(display_, static_cast<::Window>(*platform_->sdl_window(window_id_)->x11_window()),
                       RevertToParent, CurrentTime);
        XSync(display_, False);
        if (!wait_for([&] { return shown(); }, 120s)) return error = "the page never showed", false;
        return true;
    }

    // Presses and releases a key; the milliseconds until its frame, none if it never came.
    std::optional<double> press(KeySym symbol) {
        const std::uint64_t generation = canvas_generation();
        const auto start = Clock::now();
        const KeyCode code = XKeysymToKeycode(display_, symbol);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XFlush(display_);
        if (!wait_for([&] { return canvas_generation() > generation && shown(); }, 10s)) return std::nullopt;
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    // Keeps the program running, answering its events, until `until`.
    void run_until(Clock::time_point until) {
        platform_->run_until([] { return false; }, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                       std::max(until - Clock::now(), Clock::duration(0))));
    }

  private:
    gui::Window& window() { return *app_->window(window_id_); }

    bool wait_for(const std::function<bool()>& done, Clock::duration limit) {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline)
            if (platform_->run_until(done, 10ms)) return true;
        return done();
    }

    std::uint64_t canvas_generation() {
        return read([&](const Editor& e) { return e.canvas ? e.canvas.read(*app_).generation : 0; });
    }

    // The last frame is on the window, nothing waits to be drawn and every visible tile is current.
    bool shown() {
        return !window().needs_draw() &&
               read([&](const Editor& e) { return e.canvas && e.canvas.read(*app_).shown_complete; });
    }

    gui::testing::Xvfb xvfb_{"1920x1080x24"};
    std::unique_ptr<gui::sdl::SdlPlatform> platform_;
    std::unique_ptr<gui::App> app_;
    gui::WindowId window_id_ = 0;
    std::optional<gui::Entity<Editor>> editor_;
    Display* display_ = nullptr;
};

// Letters and spaces, Return every 40th key: the paragraph grows by a line about every 80 keys.
KeySym key_at(std::size_t i) {
    if (i % 40 == 39) return XK_Return;
    constexpr std::string_view text = "the quick brown fox jumps over a lazy dog ";
    const char c = text[i % text.size()];
    return c == ' ' ? XK_space : XStringToKeysym(std::string(1, c).c_str());
}

void BM_EditorWindowTyping(benchmark::State& state) {
    bench::FreshHome home{"typing"};
    Program program;
    std::string error;
    const std::size_t pages = bench::scaled(1100);
    if (!program.start(error) ||
        !program.open_novel(pages, std::min(pages - 1, bench::scaled(249, 0)), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::size_t keys = bench::scaled(500, 2);
    std::vector<double> latencies;
    double rss_before = 0;
    double rss_after = 0;
    for (auto _ : state) {
        latencies.clear();
        rss_before = double(bench::status_bytes("VmRSS:"));
        auto next = Clock::now();
        for (std::size_t i = 0; i < keys; ++i) {
            const auto latency = program.press(key_at(i));
            if (!latency) {
                state.SkipWithError("a key press never reached the window");
                return;
            }
            latencies.push_back(*latency);
            next += 50ms;
            program.run_until(next);
        }
        rss_after = double(bench::status_bytes("VmRSS:"));
        state.SetIterationTime(percentile(latencies, 0.5) / 1000.0);
    }
    state.counters["median_ms"] = percentile(latencies, 0.5);
    state.counters["p95_ms"] = percentile(latencies, 0.95);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["max_ms"] = percentile(latencies, 1.0);
    state.counters["rss_before_mb"] = rss_before / 1e6;
    state.counters["rss_growth_mb"] = (rss_after - rss_before) / 1e6;
}
BENCHMARK(BM_EditorWindowTyping)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
