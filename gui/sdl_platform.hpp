#pragma once

#include <SDL2/SDL_events.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gui/app.hpp"
#include "gui/sdl_keys.hpp"
#include "gui/sdl_window.hpp"
#include "gui/subscription.hpp"
#include "gui/view.hpp"
#include "platform/desktop_settings.hpp"

namespace gui::sdl {

struct SdlError {
    std::string message;  // SDL's own words
    std::string to_string() const { return "the window system could not be reached: " + message; }
};

// Real windows on the desktop (X11 or Wayland) through SDL2, and the loop that feeds them input.
// Made before the App (whose clipboard it gives), then attached to it; one per process.
class SdlPlatform {
  public:
    static std::expected<std::unique_ptr<SdlPlatform>, SdlError> start();
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    std::shared_ptr<Clipboard> clipboard() const { return clipboard_; }
    // Reads the desktop's settings, once for the run.
    void attach(App& app);
    // What the desktop said when the platform was attached.
    const platform::DesktopSettings& desktop_settings() const { return desktop_; }
    // Before the App goes: stops the waker and closes the SDL windows.
    void detach();

    std::expected<WindowId, SdlError> open_window(WindowOptions options,
                                                  std::function<AnyView(Window&, App&)> build_root,
                                                  SdlWindowOptions sdl_options = {});
    SdlWindow* sdl_window(WindowId id) const;

    // Runs until the App quits.
    void run();
    // Runs until `done` holds or the time is up; false on a time-out.
    bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout);

  private:
    SdlPlatform();
    void handle(const SDL_Event& event);
    void handle_window_event(const SDL_WindowEvent& event);
    void handle_mouse_button(const SDL_MouseButtonEvent& event, bool down);
    void handle_key(const SDL_KeyboardEvent& event, const std::optional<XKeyPress>& x_press);
    void flush_drops();
    void flush_typed_text();
    void present_all();
    void update_text_input();
    void note_focus(WindowId id);
    WindowId window_of(std::uint32_t sdl_id) const;
    void start_waker();
    void stop_waker();

    App* app_ = nullptr;
    std::shared_ptr<Clipboard> clipboard_;
    platform::DesktopSettings desktop_;
    std::uint32_t wake_event_ = 0;
    void* x11_display_ = nullptr;              // SDL's X connection, once a window has shown it
    std::optional<std::uint32_t> press_time_;  // the X time of the press SDL is about to report
    std::optional<XKeyPress> x_press_;         // the key press SDL is about to report, as X saw it
    std::map<WindowId, std::unique_ptr<SdlWindow>> windows_;
    std::map<std::uint32_t, WindowId> by_sdl_id_;
    std::map<WindowId, std::vector<std::filesystem::path>> drops_;
    // The windows by when they last had the keyboard, the latest last: a closed window hands the
    // keyboard back to the one before it, as a desktop without a window manager would not.
    std::vector<WindowId> focus_order_;
    Subscription closed_;
    bool text_input_on_ = false;
    // Text typed since the last other input, given to its window in one piece: keys queued behind a
    // slow frame become one edit instead of one edit (and its layout) each.
    WindowId typed_window_ = 0;
    std::string typed_text_;
    // The last key pressed, until the text it makes (if any) has come: X11 sends that text after it.
    struct KeyDown {
        SDL_Keysym keysym;
        std::optional<bool> x_alt;
    };
    std::optional<KeyDown> last_key_down_;

    // Posted work wakes the SDL wait through a thread of its own: it waits on the App's queue,
    // pushes one SDL event and waits until the loop has run the work.
    std::thread waker_;
    std::mutex waker_mutex_;
    std::condition_variable waker_cv_;
    std::uint64_t loop_rounds_ = 0;
    bool waker_stop_ = false;
};

}  // namespace gui::sdl
