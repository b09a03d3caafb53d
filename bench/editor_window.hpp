#pragma once

// The program as it starts from the command line, on an X server of its own, driven through XTest the
// way a person drives it: shared by the real-window benchmarks.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/novel_document.hpp"
#include "canvas/view/tile_canvas.hpp"
#include "doc_format/document_state.hpp"
#include "gui/sdl_platform.hpp"
#include "gui/tests/xvfb.hpp"
#include "gui/window.hpp"
#include "gui_kit/icons.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/editor_services.hpp"
#include "quirel_app/editor/saving/thumbnails.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/startup/launch.hpp"
#include "quirel_app/startup/tests/launch_as_program.hpp"
#include "shell/app_info.hpp"
#include "shell/main_window.hpp"

// Last: Xlib's macros would clash with the framework's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace bench {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

inline double percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::size_t(q * double(values.size() - 1))];
}

class Program {
  public:
    using Editor = quirel_app::editor::Editor;
    using EditorContext = quirel_app::editor::EditorContext;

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

    // Starts the program with the documents named on its command line; `launched` is when its launch
    // step began.
    bool start(std::string& error, std::vector<std::filesystem::path> documents = {}) {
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
        launched_ = Clock::now();
        quirel_app::startup::testing::launch_as_program(*app_, std::move(documents));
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
        // Round trips only the first key would time are made here: the first fake event asks for the
        // extension and turns the server's keyboard to the test device, which has every client fetch the
        // keyboard map again, the window's and this one's. So a Shift is pressed, and a key code looked up
        // once the server has told.
        int event_base = 0, error_base = 0, major = 0, minor = 0;
        (void)XTestQueryExtension(display_, &event_base, &error_base, &major, &minor);
        send_key(XK_Shift_L);
        XSync(display_, False);
        (void)XKeysymToKeycode(display_, XK_space);
        return true;
    }

    Clock::time_point launched() const { return launched_; }

    // Frames the window has drawn.
    std::uint64_t frames() { return window().frame_count(); }

    // Tabs open in the editor.
    std::size_t tabs() {
        return read([](const Editor& e) { return e.tabs.size(); });
    }

    ~Program() {
        if (display_) XCloseDisplay(display_);
        editor_.reset();
        if (platform_) platform_->detach();
        app_.reset();
        platform_.reset();
    }

    // Opens the novel, changed first by `prepare` when given, and puts the caret at the start of the first
    // paragraph of several lines that begins on `page`, in view: a key then changes lines the window shows,
    // in a one-page document as in a book.
    bool open_novel(std::size_t pages, std::size_t page, std::string& error,
                    const std::function<void(layout::model::Document&)>& prepare = {}) {
        layout::model::Document novel = bench::novel_document(pages);
        if (prepare) prepare(novel);
        edit([&](Editor& e, gui::Window& w, EditorContext& cx) {
            quirel_app::editor::open_new_document(e, doc_format::document_from_layout(std::move(novel)),
                                                  "Novel", quirel_app::editor::no_sample, w, cx);
            auto& tab = *e.current();
            const auto& layout = quirel_app::editor::current_layout(tab);
            for (const auto& story : *layout.composition) {
                if (story.story_id != bench::kNovelStory) continue;
                for (auto line = story.lines.begin(); line != story.lines.end(); ++line) {
                    const auto& frame = story.frames[line->chain_frame];
                    // A paragraph of several lines, as on a book's page, not a one-line heading.
                    const auto next = std::next(line);
                    const bool several_lines = next != story.lines.end() && next->block == line->block;
                    if (frame.page_index < page || line->line.start != 0 || !several_lines) continue;
                    const layout::model::TextPos at{line->block, 0};
                    tab.caret = quirel_app::editor::TextCaret{frame.item_id, bench::kNovelStory, at, at};
                    break;
                }
            }
            if (e.services && e.services->show_page) e.services->show_page(e, page, false, w, cx);
            e.reveal_caret = true;
            w.focus(e.canvas_focus);
            cx.notify();
        });
        if (!read([](const Editor& e) { return e.current() && e.current()->caret; }))
            return error = "no caret on the page", false;
        XSetInputFocus(display_, x11_window(), RevertToParent, CurrentTime);
        XSync(display_, False);
        if (!wait_for([&] { return shown(); }, 120s)) return error = "the page never showed", false;
        return true;
    }

    // Presses and releases a key with the modifiers held; the milliseconds until its frame, none if it
    // never came.
    std::optional<double> press(KeySym symbol, std::vector<KeySym> modifiers = {}) {
        const std::uint64_t generation = canvas_generation();
        const auto start = Clock::now();
        send_key(symbol, modifiers);
        if (!wait_for([&] { return canvas_generation() > generation && shown(); }, 10s)) return std::nullopt;
        return until_presented(start);
    }

    void send_key(KeySym symbol, const std::vector<KeySym>& modifiers = {}) {
        for (KeySym m : modifiers)
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, m), True, CurrentTime);
        const KeyCode code = XKeysymToKeycode(display_, symbol);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, *m), False, CurrentTime);
        XFlush(display_);
    }

    // The pointer to a point of the canvas plane, and its left button.
    void pointer_to(geometry::Point plane) {
        const geometry::Point at = screen_point(plane);
        XTestFakeMotionEvent(display_, -1, int(std::lround(at.x)), int(std::lround(at.y)), CurrentTime);
        XFlush(display_);
    }
    void button(bool down, unsigned number = 1) {
        XTestFakeButtonEvent(display_, number, down ? True : False, CurrentTime);
        XFlush(display_);
    }
    // One notch of the wheel under the pointer, towards the user (down) or away: X's buttons 5 and 4.
    void wheel(bool down) {
        button(true, down ? 5 : 4);
        button(false, down ? 5 : 4);
    }

    // Moves the pointer; the milliseconds until the window shows a new snapshot, none if it never did.
    std::optional<double> drag_to(geometry::Point plane) {
        const std::uint64_t generation = canvas_generation();
        const auto start = Clock::now();
        pointer_to(plane);
        if (!wait_for([&] { return canvas_generation() > generation && shown(); }, 10s)) return std::nullopt;
        return until_presented(start);
    }

    // Runs `send`; the milliseconds until the window shows, with every visible tile current, a frame
    // drawn once `led` holds; none if none came within `limit`. `first`, when given, gets the milliseconds
    // until the first frame drawn after `send`.
    std::optional<double> until_shown(const std::function<void()>& send, const std::function<bool()>& led,
                                      Clock::duration limit = 10s, double* first = nullptr) {
        const std::uint64_t before = frames();
        const auto start = Clock::now();
        send();
        std::optional<double> first_shown;
        const bool came = wait_for(
            [&] {
                if (!first_shown && frames() > before) first_shown = until_presented(start);
                return frames() > before && led() && shown();
            },
            limit);
        if (!came) return std::nullopt;
        if (first) *first = first_shown.value_or(until_presented(start));
        return until_presented(start);
    }

    canvas::Viewport viewport() {
        return read(
            [&](const Editor& e) { return e.canvas ? e.canvas.read(*app_).viewport : canvas::Viewport{}; });
    }

    std::optional<quirel_app::editor::TextCaret> caret() {
        return read([](const Editor& e) -> std::optional<quirel_app::editor::TextCaret> {
            return e.current() ? e.current()->caret : std::nullopt;
        });
    }

    // The milliseconds from `start` until the last frame went to the screen: the loop may run on
    // past it before the wait sees it.
    double until_presented(Clock::time_point start) {
        const Clock::time_point presented = platform_->sdl_window(window_id_)->presented_at();
        return std::chrono::duration<double, std::milli>(std::max(presented, start) - start).count();
    }

    // Keeps the program running, answering its events, until `until`; `each` is asked now and then.
    void run_until(Clock::time_point until, const std::function<void()>& each = {}) {
        while (Clock::now() < until) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            platform_->run_until([] { return false; }, std::clamp(left, 0ms, each ? 2ms : left));
            if (each) each();
        }
    }

    bool wait_for(const std::function<bool()>& done, Clock::duration limit) {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline)
            if (platform_->run_until(done, 10ms)) return true;
        return done();
    }

    // Waits for the first frame drawn from a snapshot newer than `generation` with every visible tile of
    // it current, though the view may still be moving; whether it came within `limit`.
    bool wait_frame_after(std::uint64_t generation, Clock::duration limit) {
        std::optional<std::uint64_t> frames;
        return wait_for(
            [&] {
                if (canvas_generation() <= generation) return false;
                if (!frames) frames = window().frame_count();
                // Settled, the last frame was drawn after the snapshot came; moving, one more is drawn.
                return complete() && (!window().needs_draw() || window().frame_count() > *frames);
            },
            limit);
    }

    std::uint64_t canvas_generation() {
        return read([&](const Editor& e) { return e.canvas ? e.canvas.read(*app_).generation : 0; });
    }

    // The last frame is on the window, nothing waits to be drawn and every visible tile is current.
    bool shown() { return !window().needs_draw() && complete(); }

    // The last frame showed every visible tile current, though the view may be moving.
    bool complete() {
        return read([&](const Editor& e) { return e.canvas && e.canvas.read(*app_).shown_complete; });
    }

    // The bytes of finished tiles the canvas keeps.
    std::uint64_t tile_cache_bytes() {
        return read([&](const Editor& e) { return e.canvas ? e.canvas.read(*app_).cache.bytes_used : 0; });
    }

    // What the open document holds in its layout and pictures, in bytes: the composed lines' records, their
    // glyphs and caret spans, and the strip's thumbnails. `glyphs` is split by holder below it: the lines'
    // run records, their kept caret spans and the glyph lists; and the counts of lines, runs and glyphs.
    struct Held {
        double lines = 0;
        double glyphs = 0;
        double thumbnails = 0;
        double run_records = 0;
        double spans = 0;
        double glyph_lists = 0;
        double line_count = 0;
        double run_count = 0;
        double glyph_count = 0;
    };
    Held held() {
        return read([](const Editor& e) {
            Held out;
            const auto* tab = e.current();
            if (!tab || !tab->layout_cache || !tab->layout_cache->composition) return out;
            for (const auto& story : *tab->layout_cache->composition)
                for (const auto& entry : story.lines) {
                    out.lines += double(sizeof(entry));
                    const auto& line = entry.line;
                    out.run_records += double(line.glyph_runs.capacity() * sizeof(line.glyph_runs[0]));
                    out.spans += double(line.clusters.capacity() * sizeof(line.clusters[0]));
                    out.line_count += 1;
                    for (const auto& run : line.glyph_runs) {
                        out.glyph_lists += double(run.glyphs.bytes());
                        out.run_count += 1;
                        out.glyph_count += double(run.glyphs.size());
                    }
                }
            out.glyphs = out.run_records + out.spans + out.glyph_lists;
            for (const auto& [page, thumbnail] : tab->thumbnails)
                if (thumbnail.picture) out.thumbnails += double(thumbnail.picture->pixels.capacity() * 4);
            return out;
        });
    }

    // The page whose placement holds the middle of the view, none before the layout has one there.
    std::optional<std::size_t> page_in_view() {
        return read([&](const Editor& e) -> std::optional<std::size_t> {
            const auto* tab = e.current();
            if (!tab || !tab->layout_cache || !e.canvas) return std::nullopt;
            const canvas::Viewport& viewport = e.canvas.read(*app_).viewport;
            const geometry::Point middle =
                canvas::screen_to_doc(viewport, viewport.view_width / 2, viewport.view_height / 2);
            for (const auto& p : tab->layout_cache->placements)
                if (middle.y >= p.y && middle.y < p.y + p.height + 48) return p.page_index;
            return std::nullopt;
        });
    }

    std::size_t page_count() {
        return read([](const Editor& e) {
            return e.current() ? e.current()->history().current_state().layout.pages.size() : 0;
        });
    }

    // No story is left to lay out in the background.
    bool laid_out() {
        return read([](const Editor& e) {
            const auto* tab = e.current();
            return tab && tab->layout_cache && !tab->layout_cache->unfinished_from_page &&
                   !tab->layout_slices_running;
        });
    }

    // What the open started has finished: no story is left to lay out, and the strip's thumbnails are
    // made, so the memory held from here on is the work's that follows.
    bool settled() {
        return laid_out() && read([](const Editor& e) {
                   const auto* tab = e.current();
                   return tab && !tab->thumbnails_running && quirel_app::editor::thumbnails_current(*tab);
               });
    }

  private:
    gui::Window& window() { return *app_->window(window_id_); }

    ::Window x11_window() { return static_cast<::Window>(*platform_->sdl_window(window_id_)->x11_window()); }

    // A point of the canvas plane on the X screen: the view's transform, the canvas's place in the
    // window and the window's on the screen.
    geometry::Point screen_point(geometry::Point plane) {
        const auto [view, origin] = read([&](const Editor& e) {
            const auto& canvas = e.canvas.read(*app_);
            const auto bounds = canvas.bounds_cell->bounds;
            return std::pair(
                canvas::doc_to_screen(canvas.viewport, plane.x, plane.y),
                bounds ? geometry::Point{bounds->origin.x, bounds->origin.y} : geometry::Point{});
        });
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(display_, x11_window(), DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        return {view.x + origin.x + x, view.y + origin.y + y};
    }

    gui::testing::Xvfb xvfb_{"1920x1080x24"};
    std::unique_ptr<gui::sdl::SdlPlatform> platform_;
    std::unique_ptr<gui::App> app_;
    gui::WindowId window_id_ = 0;
    std::optional<gui::Entity<Editor>> editor_;
    Display* display_ = nullptr;
    Clock::time_point launched_;
};

}  // namespace bench
