// Input-to-pixels latency: a key pressed on the X server until the text view's new frame is on
// the window, for a real SDL window under an X server of its own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/bench_main.hpp"
#include "gui/elements.hpp"
#include "gui/headless.hpp"
#include "gui/sdl_platform.hpp"
#include "gui/tests/input_sink.hpp"
#include "gui/tests/xvfb.hpp"

// Last: Xlib's macros would clash with the framework's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// Typed text notifies the view, as a text field does.
struct NotifyingText final : gui::InputHandler {
    std::shared_ptr<gui::testing::TypedText> typed;
    std::function<void()> changed;
    void insert_text(std::string_view text) override {
        typed->insert_text(text);
        changed();
    }
    void set_marked_text(std::string_view text, int cursor) override { typed->set_marked_text(text, cursor); }
    void unmark_text() override { typed->unmark_text(); }
};

struct TextView {
    std::shared_ptr<gui::testing::TypedText> typed;
    std::shared_ptr<gui::InputHandler> sink;
    gui::FocusHandle focus;
    gui::AnyElement render(gui::Window&, gui::Context<TextView>&) {
        return gui::div()
            .size_full()
            .bg(gui::rgb(0xffffff))
            .p(gui::px(20))
            .track_focus(focus)
            .child(gui::div().child_text(typed->text.empty() ? std::string(" ") : typed->text))
            .child(gui::AnyElement(std::make_unique<gui::testing::InputSink>(focus, sink)))
            .into_element();
    }
};

void BM_KeyPressToPixels(benchmark::State& state) {
    gui::testing::Xvfb xvfb;
    if (!xvfb.running()) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    auto started = gui::sdl::SdlPlatform::start();
    if (!started) {
        state.SkipWithError("no SDL video");
        return;
    }
    auto platform = std::move(*started);
    gui::AppOptions options;
    options.clipboard = platform->clipboard();
    options.text_system = gui::headless::pinned_text_system(FOLVANE_SOURCE_DIR "/gui/tests/fonts.conf");
    auto app = std::make_unique<gui::App>(options);
    platform->attach(*app);
    auto typed = std::make_shared<gui::testing::TypedText>();
    auto focus = app->new_focus_handle();
    auto handler = std::make_shared<NotifyingText>();
    handler->typed = typed;
    auto view = app->new_entity<TextView>([&](gui::Context<TextView>&) {
        return TextView{typed, handler, focus};
    });
    handler->changed = [&app, id = view.id()] { app->notify(id); };
    gui::WindowOptions window_options;
    window_options.size = {640, 200};
    window_options.title = "frame bench";
    auto id =
        platform->open_window(window_options, [&](gui::Window&, gui::App&) { return gui::AnyView(view); });
    if (!id) {
        state.SkipWithError("no window");
        return;
    }
    gui::Window& window = *app->window(*id);
    window.focus(focus);
    const auto settle = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 500; ++i) {
            if (platform->run_until(done, std::chrono::milliseconds(10))) return true;
        }
        return false;
    };
    settle([&] { return window.frame_count() > 0; });

    Display* display = XOpenDisplay(xvfb.display().c_str());
    XSetInputFocus(display, static_cast<::Window>(*platform->sdl_window(*id)->x11_window()), RevertToParent,
                   CurrentTime);
    XSync(display, False);
    const KeyCode key = XKeysymToKeycode(display, XK_a);
    std::size_t presses = 0;
    for (auto _ : state) {
        const std::uint64_t frames = window.frame_count();
        const std::size_t length = typed->text.size();
        const auto start = std::chrono::steady_clock::now();
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
        // The loop shows each new frame before it asks whether it is done.
        const bool shown = settle([&] {
            return typed->text.size() > length && window.frame_count() > frames && !window.needs_draw();
        });
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!shown) {
            state.SkipWithError("the key press never reached the view");
            break;
        }
        state.SetIterationTime(elapsed);
        ++presses;
        // A long line costs more to draw: start again now and then.
        if (typed->text.size() > 60) typed->text.clear();
    }
    state.counters["presses"] = static_cast<double>(presses);
    XCloseDisplay(display);
    platform->detach();
    app.reset();
}
BENCHMARK(BM_KeyPressToPixels)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
