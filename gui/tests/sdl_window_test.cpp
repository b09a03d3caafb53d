#include <SDL2/SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "base/tests/temp_dir.hpp"
#include "gui/elements.hpp"
#include "gui/key_bindings.hpp"
#include "gui/sdl_platform.hpp"
#include "gui/tests/harness.hpp"
#include "gui/tests/input_sink.hpp"
#include "gui/tests/real_window.hpp"
#include "gui/tests/window_pixels.hpp"

namespace gui {
namespace {

struct Shout {
    static constexpr std::string_view action_name = "test::Shout";
};
struct PanelAction {
    static constexpr std::string_view action_name = "test::PanelAction";
};
struct PanelOnly {
    static constexpr std::string_view action_name = "test::PanelOnly";
};

using testing::binding;

std::uint32_t pixel_of_png(const std::filesystem::path& png, int x, int y) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    std::uint32_t argb = 0;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS && x < cairo_image_surface_get_width(image) &&
        y < cairo_image_surface_get_height(image)) {
        const unsigned char* data = cairo_image_surface_get_data(image);
        std::memcpy(&argb, data + y * cairo_image_surface_get_stride(image) + x * 4, 4);
    }
    cairo_surface_destroy(image);
    return argb & 0xffffff;
}

// A real window under an X server of its own, driven by xdotool as a person would.
class RealWindow : public testing::RealWindowTest {
  protected:
    void SetUp() override { start_app(); }
};

TEST_F(RealWindow, ClicksKeysAndBindingsReachTheViewAndTheScreenShowsIt) {
    std::vector<std::string> log;
    bool panel_clicked = false;
    auto typed = std::make_shared<testing::TypedText>();
    FocusHandle panel_focus = app_->new_focus_handle();
    auto view = app_->new_entity<testing::FunctionView>([&](Context<testing::FunctionView>&) {
        return testing::FunctionView{[&](Window&, Context<testing::FunctionView>& cx) {
            const auto weak = cx.weak_entity();
            return div()
                .size_full()
                .bg(rgb(0xffffff))
                .p(px(60))
                .child(div()
                           .id("panel")
                           .w(px(200))
                           .h(px(150))
                           .bg(rgb(panel_clicked ? 0xd70a0f : 0x2050d0))
                           .key_context("Panel")
                           .track_focus(panel_focus)
                           .on_click([&, weak](const ClickEvent&, Window& window, App& app) {
                               panel_clicked = true;
                               window.focus(panel_focus);
                               (void)weak.update(app, [](auto&, auto& c) { c.notify(); });
                           })
                           .on_action<PanelAction>(
                               [&](const PanelAction&, Window&, App&) { log.push_back("panel"); })
                           .on_action<PanelOnly>(
                               [&](const PanelOnly&, Window&, App&) { log.push_back("panel only"); })
                           .child(AnyElement(std::make_unique<testing::InputSink>(panel_focus, typed))))
                .into_element();
        }};
    });
    std::vector<KeyBinding> bindings;
    bindings.push_back(binding("cmd-k", BoxedAction::of(Shout{})));
    bindings.push_back(binding("cmd-k", BoxedAction::of(PanelAction{}), "Panel"));
    bindings.push_back(binding("cmd-j", BoxedAction::of(PanelOnly{}), "Panel"));
    bind_keys(*app_, std::move(bindings));
    auto shout =
        app_->on_action<Shout>(DispatchPhase::Bubble, [&](const Shout&, App&) { log.push_back("shout"); });

    WindowOptions options;
    options.size = {400, 300};
    options.title = "Folvane window test";
    auto id = platform_->open_window(options, [&](Window&, App&) { return AnyView(view); });
    ASSERT_TRUE(id.has_value()) << id.error().to_string();
    Window& window = *app_->window(*id);
    ASSERT_TRUE(platform_->run_until([&] { return window.frame_count() > 0; }, std::chrono::seconds(60)));

    const auto x11 = platform_->sdl_window(*id)->x11_window();
    ASSERT_TRUE(x11.has_value());
    const std::string xid = std::to_string(*x11);
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", xid}));

    // Outside the panel's context: its binding does nothing, the context-free one acts.
    ASSERT_TRUE(xdotool({"key", "--window", "0", "ctrl+j"}));
    ASSERT_TRUE(xdotool({"key", "ctrl+k"}, [&] { return !log.empty(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"shout"}));

    ASSERT_TRUE(
        xdotool({"mousemove", "--window", xid, "160", "130", "click", "1"}, [&] { return panel_clicked; }));
    ASSERT_TRUE(platform_->run_until([&] { return !window.needs_draw(); }, std::chrono::seconds(60)));

    log.clear();
    ASSERT_TRUE(xdotool({"key", "ctrl+j"}, [&] { return log.size() == 1; }));
    ASSERT_TRUE(xdotool({"key", "ctrl+k"}, [&] { return log.size() == 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"panel only", "panel"}));

    ASSERT_TRUE(xdotool({"type", "hi"}, [&] { return typed->text == "hi"; }));
    EXPECT_EQ(typed->text, "hi");

    const base::testing::TempDir folder("folvane-real-window");
    const std::filesystem::path shot = folder.path / "window.png";
    auto importer = testing::spawn({"import", "-display", xvfb_.display(), "-window", xid, shot.string()});
    ASSERT_TRUE(importer.has_value());
    int status = -1;
    ASSERT_TRUE(run_until([&] { return testing::has_exited(*importer, &status); }, std::chrono::seconds(20)));
    ASSERT_EQ(status, 0);
    EXPECT_EQ(pixel_of_png(shot, 160, 130), 0xd70a0fu);  // the clicked panel
    EXPECT_EQ(pixel_of_png(shot, 350, 250), 0xffffffu);  // the view's background
    EXPECT_EQ(pixel_of_png(shot, 24, 23), 0xff5f57u);    // our close button
}

TEST_F(RealWindow, OurCloseButtonAsksTheWindowsShouldCloseCheck) {
    auto view = app_->new_entity<testing::FunctionView>([&](Context<testing::FunctionView>&) {
        return testing::FunctionView{[](Window&, Context<testing::FunctionView>&) {
            return div().size_full().bg(rgb(0xffffff)).into_element();
        }};
    });
    WindowOptions options;
    options.size = {300, 200};
    auto id = platform_->open_window(options, [&](Window&, App&) { return AnyView(view); });
    ASSERT_TRUE(id.has_value());
    int asked = 0;
    bool allow = false;
    app_->window(*id)->on_should_close([&](Window&, App&) {
        ++asked;
        return allow;
    });
    ASSERT_TRUE(
        platform_->run_until([&] { return app_->window(*id)->frame_count() > 0; }, std::chrono::seconds(60)));
    const auto x11 = platform_->sdl_window(*id)->x11_window();
    ASSERT_TRUE(x11.has_value());
    const std::string xid = std::to_string(*x11);
    ASSERT_TRUE(
        xdotool({"mousemove", "--window", xid, "24", "23", "click", "1"}, [&] { return asked == 1; }));
    EXPECT_NE(app_->window(*id), nullptr);
    allow = true;
    ASSERT_TRUE(
        xdotool({"mousemove", "--window", xid, "24", "23", "click", "1"}, [&] { return asked == 2; }));
    EXPECT_EQ(app_->window(*id), nullptr);
    EXPECT_EQ(platform_->sdl_window(*id), nullptr);
}

TEST_F(RealWindow, ClosingTheWindowWithTheKeyboardHandsItBackToTheOneBefore) {
    std::vector<WindowId> heard;
    bind_keys(*app_, {binding("cmd-k", BoxedAction::of(Shout{}))});
    const auto open = [&](Point origin) {
        auto view = app_->new_entity<testing::FunctionView>([&](Context<testing::FunctionView>&) {
            return testing::FunctionView{[&heard](Window& window, Context<testing::FunctionView>&) {
                const WindowId id = window.id();
                // A key context makes the box the place of keys while nothing has the focus.
                return div()
                    .size_full()
                    .bg(rgb(0xffffff))
                    .key_context("Box")
                    .on_action<Shout>([&heard, id](const Shout&, Window&, App&) { heard.push_back(id); })
                    .into_element();
            }};
        });
        WindowOptions options;
        options.size = {300, 200};
        options.origin = origin;
        auto id = platform_->open_window(options, [view](Window&, App&) { return AnyView(view); });
        EXPECT_TRUE(id.has_value());
        EXPECT_TRUE(run_until([&] { return app_->window(*id)->frame_count() > 0; }));
        return *id;
    };
    const WindowId first = open({20, 20});
    const WindowId second = open({400, 300});
    const std::string second_xid = std::to_string(*platform_->sdl_window(second)->x11_window());
    // The pointer away from both windows: keys go to the focused window only.
    ASSERT_TRUE(xdotool({"mousemove", "1000", "740"}));
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", second_xid}));
    ASSERT_TRUE(xdotool({"key", "ctrl+k"}, [&] { return heard.size() == 1; }));
    EXPECT_EQ(heard.back(), second);

    app_->close_window(second);
    ASSERT_TRUE(xdotool({"key", "ctrl+k"}, [&] { return heard.size() == 2; }));
    EXPECT_EQ(heard.back(), first);
}

// Where the window's pixels below its first rows, clear of our buttons, differ from the frame's.
int pixels_unlike_frame(const std::vector<std::uint32_t>& shown, cairo_surface_t* frame, int from_row) {
    const int width = cairo_image_surface_get_width(frame), height = cairo_image_surface_get_height(frame);
    if (shown.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return -1;
    cairo_surface_flush(frame);
    int unlike = 0;
    for (int y = from_row; y < height; ++y) {
        const auto* drawn = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(frame) +
                                                                   y * cairo_image_surface_get_stride(frame));
        for (int x = 0; x < width; ++x) unlike += shown[y * width + x] != (drawn[x] & 0xffffff);
    }
    return unlike;
}

TEST_F(RealWindow, WhatAFrameDrawsReachesTheScreenWhereItWasDrawnAlsoAfterAResize) {
    bool lit = false;
    auto view = app_->new_entity<testing::FunctionView>([&](Context<testing::FunctionView>&) {
        return testing::FunctionView{[&](Window&, Context<testing::FunctionView>&) {
            return div()
                .size_full()
                .bg(rgb(0xffffff))
                .relative()
                .child(div().absolute().left(px(151)).top(px(117)).w(px(63)).h(px(41)).bg(
                    rgb(lit ? 0xd70a0f : 0x2050d0)))
                .into_element();
        }};
    });
    WindowOptions options;
    options.size = {400, 300};
    auto id = platform_->open_window(options, [&](Window&, App&) { return AnyView(view); });
    ASSERT_TRUE(id.has_value());
    Window& window = *app_->window(*id);
    ASSERT_TRUE(run_until([&] { return window.frame_count() > 0 && !window.needs_draw(); }));
    const std::uint64_t before = window.frame_count();
    lit = true;
    (void)view.update(*app_, [](auto&, auto& cx) { cx.notify(); });
    ASSERT_TRUE(run_until([&] { return window.frame_count() > before && !window.needs_draw(); }));

    // Read before the loop runs again: an exposure would show the whole frame once more.
    const auto shown =
        testing::window_pixels(xvfb_.display(), *platform_->sdl_window(*id)->x11_window(), 400, 300);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[135 * 400 + 180], 0xd70a0fu);
    EXPECT_EQ(pixels_unlike_frame(shown, window.surface(), 40), 0);

    // A larger window gets a frame of its size, shown whole.
    SDL_SetWindowSize(platform_->sdl_window(*id)->sdl_window(), 520, 340);
    ASSERT_TRUE(run_until([&] {
        return cairo_image_surface_get_width(window.surface()) == 520 && window.frame_count() > before + 1 &&
               !window.needs_draw();
    }));
    const auto larger =
        testing::window_pixels(xvfb_.display(), *platform_->sdl_window(*id)->x11_window(), 520, 340);
    EXPECT_EQ(pixels_unlike_frame(larger, window.surface(), 40), 0);
}

// X buttons 4 and 5 are the wheel turned away from the user and towards them.
TEST_F(RealWindow, TheWheelTowardsTheUserShowsWhatIsBelowAndAwayWhatIsAbove) {
    auto view = app_->new_entity<testing::FunctionView>([&](Context<testing::FunctionView>&) {
        return testing::FunctionView{[](Window&, Context<testing::FunctionView>&) {
            return div()
                .id("list")
                .size_full()
                .overflow_y_scroll()
                .child(div().id("tall").w(px(300)).h(px(2000)).flex_none())
                .into_element();
        }};
    });
    WindowOptions options;
    options.size = {300, 200};
    auto id = platform_->open_window(options, [&](Window&, App&) { return AnyView(view); });
    ASSERT_TRUE(id.has_value());
    Window& window = *app_->window(*id);
    ASSERT_TRUE(run_until([&] { return window.frame_record().find("tall") != nullptr; }));
    const auto top = [&] { return window.frame_record().find("tall")->bounds.origin.y; };
    const std::string xid = std::to_string(*platform_->sdl_window(*id)->x11_window());
    ASSERT_TRUE(xdotool({"mousemove", "--window", xid, "150", "100"}));
    for (int notch = 0; notch < 2; ++notch) {
        const float before = top();
        ASSERT_TRUE(xdotool({"click", "5"}, [&] { return top() < before; })) << notch;
    }
    const float further = top();
    ASSERT_TRUE(xdotool({"click", "4"}, [&] { return top() > further; }));
}

}  // namespace
}  // namespace gui

namespace gui {
namespace {

// Each call the window makes, in order: the text of each insertion and each key pressed.
struct CallLog : InputHandler {
    std::vector<std::string> calls;
    std::vector<std::string> key_chars;  // each key's name and the character it types, but modifiers
    void insert_text(std::string_view t) override { calls.push_back("text " + std::string(t)); }
    void set_marked_text(std::string_view, int) override {}
    void unmark_text() override {}
};

class QueuedInput : public testing::RealWindowTest {
  protected:
    void SetUp() override { start_app(); }

    // Opens a window whose view logs each key pressed and, with `sink`, each insertion; `animating`, it
    // asks for a frame after each one. Returns its SDL id once it has drawn.
    std::uint32_t open_logging_window(bool sink, bool animating) {
        focus_ = app_->new_focus_handle();
        auto view = app_->new_entity<testing::FunctionView>([&](Context<testing::FunctionView>&) {
            return testing::FunctionView{
                [this, sink, animating](Window& window, Context<testing::FunctionView>&) {
                    if (animating) window.request_animation_frame();
                    auto root = div().size_full().track_focus(focus_).on_key_down(
                        [log = log_](const KeyDownEvent& e, Window&, App&) {
                            log->calls.push_back("key " + e.key);
                            if (e.key != "control" && e.key != "shift" && e.key != "alt")
                                log->key_chars.push_back(e.key + " " + e.key_char);
                        });
                    if (sink)
                        std::move(root).child(AnyElement(std::make_unique<testing::InputSink>(focus_, log_)));
                    return std::move(root).into_element();
                }};
        });
        WindowOptions options;
        options.size = {300, 200};
        auto id = platform_->open_window(options, [view](Window&, App&) { return AnyView(view); });
        EXPECT_TRUE(id.has_value());
        if (!id) return 0;
        window_id_ = *id;
        Window& window = *app_->window(*id);
        window.focus(focus_);
        window.refresh();
        EXPECT_TRUE(
            run_until([&] { return window.frame_count() > 0 && (animating || !window.needs_draw()); }));
        if (sink) {
            EXPECT_NE(window.input_handler(), nullptr);
        }
        return platform_->sdl_window(*id)->sdl_id();
    }

    // A key press waiting in the queue for the window, as behind a slow frame.
    static void push_key_down(std::uint32_t sdl_id, SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = sdl_id;
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
    }

    std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
    FocusHandle focus_;
    WindowId window_id_ = 0;
};

TEST_F(QueuedInput, TextWaitingBehindAFrameArrivesInOnePieceAndKeysThatActKeepTheirPlace) {
    const std::uint32_t sdl_id = open_logging_window(true, false);
    ASSERT_NE(sdl_id, 0u);
    const auto& log = log_;
    const auto text = [&](const char* typed) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = sdl_id;
        std::strncpy(e.text.text, typed, sizeof(e.text.text) - 1);
        SDL_PushEvent(&e);
    };
    const auto key = [&](SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = sdl_id;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    };
    // All of it waits in the queue until the loop next runs, as behind a slow frame.
    key(SDLK_LSHIFT);
    key(SDLK_h, KMOD_LSHIFT);
    text("H");
    key(SDLK_i);
    text("i");
    key(SDLK_BACKSPACE);
    key(SDLK_SPACE);
    text(" ");
    key(SDLK_a, KMOD_LCTRL);
    key(SDLK_x);
    text("x");
    ASSERT_TRUE(run_until([&] { return !log->calls.empty() && log->calls.back() == "text x"; }));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"key shift", "key h", "key i", "text Hi", "key backspace",
                                                    "key space", "text  ", "key a", "key x", "text x"}));
}

// Each call given no time at all, as when every round draws a frame longer than the caller's timeout (the
// view sliding to a page): the events already waiting are taken all the same.
// X11 hands on the character of a key pressed with Ctrl or Alt as text when it is no control
// character (Ctrl+=, Ctrl+-, Ctrl+0, Alt+x): the shortcut must not type it. AltGr still types.
TEST_F(QueuedInput, KeysHeldWithCtrlAltOrSuperTypeNothingAndAltGrStillTypes) {
    ASSERT_NE(open_logging_window(true, false), 0u);
    const std::string window = xid(window_id_);
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", window}));
    const auto typed = [&] {
        std::string text;
        for (const auto& call : log_->calls)
            if (call.starts_with("text ")) text += call.substr(5);
        return text;
    };
    // The chords end with a plain key: once its text is in, every text before it is too.
    ASSERT_TRUE(xdotool({"key", "ctrl+equal", "ctrl+minus", "ctrl+0", "ctrl+plus", "ctrl+shift+equal",
                         "ctrl+bracketright", "ctrl+semicolon", "ctrl+apostrophe", "ctrl+slash", "ctrl+alt+0",
                         "ctrl+alt+shift+v", "alt+x", "alt+1", "super+x", "Alt_R+x", "y"},
                        [&] { return !typed().empty(); }));
    EXPECT_EQ(typed(), "y");

    // On a German keyboard AltGr (the right Alt) and Q type "@".
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", window}));
    auto layout = testing::spawn({"setxkbmap", "-display", xvfb_.display(), "de"});
    ASSERT_TRUE(layout.has_value());
    int status = -1;
    ASSERT_TRUE(run_until([&] { return testing::has_exited(*layout, &status); }, std::chrono::seconds(20)));
    ASSERT_EQ(status, 0);
    log_->calls.clear();
    ASSERT_TRUE(xdotool({"key", "ISO_Level3_Shift+q", "y"}, [&] { return typed().ends_with("y"); }));
    EXPECT_EQ(typed(), "@y");
}

// Shortcuts are written for the US layout, and a key is named and typed by the user's layout: a
// key whose layout has no Latin letter is named by its US place with Ctrl or Alt (Ctrl and the key of
// "ы" is Ctrl+S), and what Shift or AltGr make of a key is the layout's ("/" for Shift and 7 on a
// German keyboard is Ctrl+/ with Ctrl).
TEST_F(QueuedInput, KeysAreNamedAndTypedByTheUsersLayout) {
    struct Case {
        const char* layout;
        std::vector<std::string> keys;  // the last one types
        std::vector<std::string> named_and_typed;
    };
    const Case cases[] = {
        {"ru",
         {"ctrl+Cyrillic_yeru", "ctrl+shift+Cyrillic_ya", "alt+Cyrillic_be", "ctrl+5", "Cyrillic_yeru"},
         {"s \u044b", "z \u044f", ", \u0431", "5 5", "\u044b \u044b"}},
        {"de",
         {"ctrl+shift+7", "ctrl+shift+0", "shift+numbersign", "ISO_Level3_Shift+q", "ctrl+z", "y"},
         {"7 /", "0 =", "# '", "q @", "z z", "y y"}},
        {"us", {"ctrl+shift+equal", "ctrl+slash", "shift+1"}, {"= +", "/ /", "1 !"}},
    };
    ASSERT_NE(open_logging_window(true, false), 0u);
    for (const auto& c : cases) {
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", xid(window_id_)}));
        auto layout = testing::spawn({"setxkbmap", "-display", xvfb_.display(), c.layout});
        ASSERT_TRUE(layout.has_value());
        int status = -1;
        ASSERT_TRUE(
            run_until([&] { return testing::has_exited(*layout, &status); }, std::chrono::seconds(20)));
        ASSERT_EQ(status, 0);
        log_->calls.clear();
        log_->key_chars.clear();
        std::vector<std::string> keys = {"key"};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        const std::string last = c.named_and_typed.back().substr(c.named_and_typed.back().find(' ') + 1);
        ASSERT_TRUE(xdotool(keys, [&] {
            return !log_->calls.empty() && log_->calls.back().starts_with("text ") &&
                   log_->calls.back().ends_with(last);
        })) << c.layout;
        EXPECT_EQ(log_->key_chars, c.named_and_typed) << c.layout;
    }
}

TEST_F(QueuedInput, ARoundOutOfTimeStillTakesTheEventsWaiting) {
    const std::uint32_t sdl_id = open_logging_window(false, true);
    ASSERT_NE(sdl_id, 0u);
    push_key_down(sdl_id, SDLK_x);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (log_->calls.empty() && std::chrono::steady_clock::now() < deadline)
        (void)platform_->run_until([] { return false; }, std::chrono::milliseconds(0));
    EXPECT_EQ(log_->calls, std::vector<std::string>{"key x"});
}

// Work that keeps coming while the view animates, as tiles and thumbnails arriving during a slide: the
// loop still reads its input between two frames, not after the work dries up.
TEST_F(QueuedInput, InputIsReadBetweenFramesWhileWorkKeepsComing) {
    const std::uint32_t sdl_id = open_logging_window(false, true);
    ASSERT_NE(sdl_id, 0u);
    Window& window = *app_->window(app_->windows().front());
    auto posting = std::make_shared<bool>(true);
    auto job = std::make_shared<std::function<void(App&)>>();
    *job = [posting, weak = std::weak_ptr(job)](App& app) {
        if (auto again = weak.lock(); again && *posting) app.post(*again);
    };
    app_->post(*job);
    push_key_down(sdl_id, SDLK_x);
    const std::uint64_t frames = window.frame_count();
    const bool read = run_until([&] { return !log_->calls.empty(); });
    const std::uint64_t frames_before_key = window.frame_count() - frames;
    *posting = false;
    ASSERT_TRUE(read);
    EXPECT_LE(frames_before_key, 2u);
}

}  // namespace
}  // namespace gui
