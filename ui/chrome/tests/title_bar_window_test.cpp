#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "gui/div.hpp"
#include "gui/tests/real_window.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/chrome/title_bar.hpp"

// Last: its macros (None, Bool) clash with names in the headers above.
#include <X11/Xlib.h>

namespace ui::chrome {
namespace {

using namespace std::chrono_literals;

// Our own connection to the X server, to read what the window manager did with the window.
class XConnection {
  public:
    XConnection() : display_(XOpenDisplay(nullptr)) {
        if (display_) XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
    }
    ~XConnection() {
        if (display_) XCloseDisplay(display_);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    bool open() const { return display_ != nullptr; }

    // A window manager owns the screen and has finished starting: listing the windows it manages
    // (none yet) is the last thing it does before it handles them.
    bool window_manager_running() const {
        if (XGetSelectionOwner(display_, XInternAtom(display_, "WM_S0", False)) == 0) return false;
        return root_property("_NET_SUPPORTING_WM_CHECK").has_value() &&
               root_property("_NET_CLIENT_LIST").has_value();
    }
    // The window manager has taken the window in (placed it and listed it) and made it the active
    // one, the last step of taking a new window in.
    bool manages(unsigned long window) const {
        const auto listed = root_property("_NET_CLIENT_LIST");
        const auto active = root_property("_NET_ACTIVE_WINDOW");
        return listed && std::ranges::find(*listed, window) != listed->end() && active &&
               active->size() == 1 && active->front() == window;
    }
    // Waits, on this connection alone, until `done` holds or the time is up.
    bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds within) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (!done()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left <= 0ms) return false;
            // Woken by the root's property changes.
            pollfd readable{ConnectionNumber(display_), POLLIN, 0};
            if (XPending(display_) == 0) ::poll(&readable, 1, static_cast<int>(left.count()));
            drain_events();
        }
        return true;
    }
    // From now on, tells when someone else's grab takes the pointer away from the window.
    void watch_crossings(unsigned long window) {
        XSelectInput(display_, window, EnterWindowMask | LeaveWindowMask);
        XSync(display_, False);
        pointer_taken_ = false;
    }
    // Another client (the window manager moving the window) holds the pointer: the window was left
    // for a grab and not entered again since its release.
    bool pointer_taken() {
        XSync(display_, False);
        drain_events();
        return pointer_taken_;
    }
    // The window's top-left corner on the screen and its size.
    gui::Bounds geometry(unsigned long window) const {
        ::Window root = 0, child = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(display_, window, &root, &x, &y, &width, &height, &border, &depth);
        XTranslateCoordinates(display_, window, root, 0, 0, &x, &y, &child);
        return {{static_cast<float>(x), static_cast<float>(y)},
                {static_cast<float>(width), static_cast<float>(height)}};
    }

  private:
    // The root window's property of 32-bit items, or none when it is not set.
    std::optional<std::vector<unsigned long>> root_property(const char* name) const {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        const int status =
            XGetWindowProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, name, False), 0,
                               1024, False, AnyPropertyType, &type, &format, &items, &left, &data);
        std::optional<std::vector<unsigned long>> values;
        if (status == Success && type != 0 && format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            values.emplace(longs, longs + items);
        }
        if (data) XFree(data);
        return values;
    }
    void drain_events() {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == LeaveNotify && event.xcrossing.mode == NotifyGrab) pointer_taken_ = true;
            if (event.type == EnterNotify && event.xcrossing.mode == NotifyUngrab) pointer_taken_ = false;
        }
    }

    ::Display* display_;
    bool pointer_taken_ = false;
};

// A real borderless window with a title bar under Xvfb and openbox, moved and maximised with
// xdotool as a person would.
class TitleBarOnScreen : public gui::testing::RealWindowTest {
  protected:
    void SetUp() override {
        if (!xvfb_.running()) GTEST_SKIP() << "Xvfb could not be started";
        window_manager_ = gui::testing::spawn({"openbox"});
        if (!window_manager_) GTEST_SKIP() << "openbox could not be started";
        ASSERT_TRUE(x_.open());
        ASSERT_TRUE(x_.wait_for([&] { return x_.window_manager_running(); }, 60s));
        start_app(std::make_shared<gui_kit::KitAssets>(), [](gui::App& app) { gui_kit::init(app); });
    }
    void TearDown() override {
        RealWindowTest::TearDown();
        if (window_manager_) {
            ::kill(*window_manager_, SIGTERM);
            int ignored = 0;
            ::waitpid(*window_manager_, &ignored, 0);
        }
    }

    XConnection x_;
    std::optional<pid_t> window_manager_;
};

struct Bar {
    gui::AnyElement render(gui::Window&, gui::Context<Bar>&) {
        return gui::div().size_full().flex_col().bg(gui::rgb(0xffffff)).child(TitleBar{}).into_element();
    }
};

TEST_F(TitleBarOnScreen, ADragFromAnEmptyPartMovesTheWindowAndADoubleClickMaximisesIt) {
    auto view = app_->new_entity<Bar>([](gui::Context<Bar>&) { return Bar{}; });
    gui::WindowOptions options;
    options.size = {400, 300};
    auto id = platform_->open_window(options, [&](gui::Window&, gui::App&) { return gui::AnyView(view); });
    ASSERT_TRUE(id.has_value()) << id.error().to_string();
    gui::Window& window = *app_->window(*id);
    ASSERT_TRUE(run_until([&] { return window.frame_count() > 0; }));
    const auto x11 = platform_->sdl_window(*id)->x11_window();
    ASSERT_TRUE(x11.has_value());
    const std::string xid = std::to_string(*x11);
    ASSERT_TRUE(run_until([&] { return x_.manages(*x11); }));
    const gui::Bounds before = x_.geometry(*x11);

    // The press reaches the title bar; the first stretch of the drag hands the move to the window
    // manager, which ends the press on our side and grabs the pointer; only then may the pointer
    // go on, or the window manager would not see it travel.
    x_.watch_crossings(*x11);
    ASSERT_TRUE(xdotool({"mousemove", "--window", xid, "200", "24", "mousedown", "1"},
                        [&] { return window.pressed_button() == gui::MouseButton::Left; }));
    ASSERT_TRUE(xdotool({"mousemove_relative", "--", "10", "0"}, [&] { return !window.pressed_button(); }));
    ASSERT_TRUE(run_until([&] { return x_.pointer_taken(); }));
    ASSERT_TRUE(xdotool({"mousemove_relative", "--", "30", "0"}));
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    EXPECT_TRUE(run_until([&] {
        return x_.geometry(*x11).origin == before.origin + gui::Point{40, 0};
    })) << "the window is at "
        << x_.geometry(*x11).origin.x << ", " << x_.geometry(*x11).origin.y << " from " << before.origin.x
        << ", " << before.origin.y;

    ASSERT_TRUE(
        xdotool({"mousemove", "--window", xid, "200", "24", "click", "--repeat", "2", "--delay", "80", "1"}));
    EXPECT_TRUE(run_until([&] { return x_.geometry(*x11).size == gui::Size{1024, 768}; }));
    // Further along the bar than a double click may stray, so these two clicks make a double click of
    // their own however soon they follow the last.
    ASSERT_TRUE(
        xdotool({"mousemove", "--window", xid, "240", "24", "click", "--repeat", "2", "--delay", "80", "1"}));
    EXPECT_TRUE(run_until([&] { return x_.geometry(*x11).size == gui::Size{400, 300}; }));
}

}  // namespace
}  // namespace ui::chrome
