#include <gtest/gtest.h>

#include <thread>

#include "gui/div.hpp"
#include "gui/sdl_platform.hpp"
#include "gui/tests/xvfb.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/chrome/title_bar.hpp"

// Last: its macros (None, Bool) clash with names in the headers above.
#include <X11/Xlib.h>

namespace ui::chrome {
namespace {

using namespace std::chrono_literals;

// Our own connection to the X server, to read where the window manager put the window.
class XConnection {
  public:
    XConnection() : display_(XOpenDisplay(nullptr)) {}
    ~XConnection() {
        if (display_) XCloseDisplay(display_);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    bool open() const { return display_ != nullptr; }
    // A window manager has taken the screen and finished starting: it owns the selection and has
    // announced itself on the root window.
    bool window_manager_running() const {
        if (XGetSelectionOwner(display_, XInternAtom(display_, "WM_S0", False)) == 0) return false;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(display_, DefaultRootWindow(display_),
                                              XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False), 0, 1,
                                              False, AnyPropertyType, &type, &format, &items, &left, &data);
        if (data) XFree(data);
        return status == Success && items == 1;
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
    ::Display* display_;
};

// A real borderless window with a title bar under Xvfb and openbox, moved and maximised with
// xdotool as a person would.
class TitleBarOnScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!xvfb_.running()) GTEST_SKIP() << "Xvfb could not be started";
        window_manager_ = gui::testing::spawn({"openbox"});
        if (!window_manager_) GTEST_SKIP() << "openbox could not be started";
        ASSERT_TRUE(x_.open());
        for (int i = 0; i < 500 && !x_.window_manager_running(); ++i) std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(x_.window_manager_running());
        // What it does right after announcing itself (reading its theme) is left to finish.
        std::this_thread::sleep_for(300ms);
        auto started = gui::sdl::SdlPlatform::start();
        ASSERT_TRUE(started.has_value()) << started.error().to_string();
        platform_ = std::move(*started);
        gui::AppOptions options;
        options.clipboard = platform_->clipboard();
        options.text_system = gui_kit::testing::pinned_fonts();
        options.assets = std::make_shared<gui_kit::KitAssets>();
        app_ = std::make_unique<gui::App>(options);
        gui_kit::init(*app_);
        platform_->attach(*app_);
    }
    void TearDown() override {
        if (platform_) platform_->detach();
        app_.reset();
        platform_.reset();
        if (window_manager_) {
            ::kill(*window_manager_, SIGTERM);
            int ignored = 0;
            ::waitpid(*window_manager_, &ignored, 0);
        }
    }
    // Runs one xdotool command to its end while the window handles its events.
    bool xdotool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xdotool");
        auto pid = gui::testing::spawn(arguments);
        if (!pid) return false;
        int status = -1;
        return run_until([&] { return gui::testing::has_exited(*pid, &status); }) && status == 0;
    }
    bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        for (auto waited = 0ms; waited < timeout; waited += 10ms) {
            if (platform_->run_until(done, 10ms)) return true;
        }
        return false;
    }
    // Lets the window and the window manager handle what was sent.
    void settle() {
        run_until([] { return false; }, 300ms);
    }

    gui::testing::Xvfb xvfb_;
    XConnection x_;
    std::optional<pid_t> window_manager_;
    std::unique_ptr<gui::sdl::SdlPlatform> platform_;
    std::unique_ptr<gui::App> app_;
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
    ASSERT_TRUE(run_until([&] { return app_->window(*id)->frame_count() > 0; }));
    const auto x11 = platform_->sdl_window(*id)->x11_window();
    ASSERT_TRUE(x11.has_value());
    const std::string xid = std::to_string(*x11);
    settle();
    const gui::Bounds before = x_.geometry(*x11);

    ASSERT_TRUE(xdotool({"mousemove", "--window", xid, "200", "24", "mousedown", "1"}));
    settle();
    ASSERT_TRUE(xdotool({"mousemove_relative", "--", "10", "0"}));
    settle();
    ASSERT_TRUE(xdotool({"mousemove_relative", "--", "30", "0"}));
    settle();
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    EXPECT_TRUE(run_until(
        [&] {
            return x_.geometry(*x11).origin == before.origin + gui::Point{40, 0};
        },
        5s))
        << "the window is at " << x_.geometry(*x11).origin.x << ", " << x_.geometry(*x11).origin.y << " from "
        << before.origin.x << ", " << before.origin.y;

    ASSERT_TRUE(
        xdotool({"mousemove", "--window", xid, "200", "24", "click", "--repeat", "2", "--delay", "80", "1"}));
    EXPECT_TRUE(run_until([&] { return x_.geometry(*x11).size == gui::Size{1024, 768}; }, 5s));
    // Past the double-click time, so the next two clicks are a double click of their own.
    settle();
    settle();
    ASSERT_TRUE(
        xdotool({"mousemove", "--window", xid, "200", "24", "click", "--repeat", "2", "--delay", "80", "1"}));
    EXPECT_TRUE(run_until([&] { return x_.geometry(*x11).size == gui::Size{400, 300}; }, 5s));
}

}  // namespace
}  // namespace ui::chrome
