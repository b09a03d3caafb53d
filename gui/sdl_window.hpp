#pragma once

#include <SDL2/SDL_video.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "gui/window.hpp"
#include "gui/window_backend.hpp"
#include "gui/x11_shared_frames.hpp"

struct SDL_Cursor;

namespace gui::sdl {

struct SdlWindowOptions {
    // Where our close, minimise and maximise buttons sit; none draws no buttons.
    std::optional<Point> window_buttons = Point{18, 17};
};

enum class WindowButton { Close, Minimize, Zoom };

// One borderless SDL window showing a framework Window's frames.
class SdlWindow final : public WindowBackend {
  public:
    SdlWindow(SDL_Window* window, float scale, SdlWindowOptions options);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* sdl_window() const { return window_; }
    std::uint32_t sdl_id() const { return SDL_GetWindowID(window_); }
    // The X11 window, for tools that drive it; none under Wayland.
    std::optional<unsigned long> x11_window() const;
    float scale() const { return scale_; }
    Size logical_size() const;
    Point to_logical(int x, int y) const {
        return {static_cast<float>(x) / scale_, static_cast<float>(y) / scale_};
    }

    // Shows the window's latest frame, with our window buttons over it; nothing when it is shown.
    void present(Window& window, bool force = false);
    // When the last frame went to the screen.
    std::chrono::steady_clock::time_point presented_at() const { return presented_at_; }
    std::optional<WindowButton> button_at(Point position) const;
    std::optional<WindowButton> pressed_button;

    // WindowBackend
    void set_title(const std::string& title) override;
    void set_minimum_size(Size size) override;
    bool is_fullscreen() const override;
    void set_fullscreen(bool on) override;
    void minimize() override;
    void toggle_zoom() override;
    void start_move(std::optional<Point> grab) override;
    void set_cursor(CursorStyle style) override;
    void activate() override;
    cairo_surface_t* create_frame(int width, int height) override;
    void show_frame(Window& window) override { present(window); }
    bool input_waiting() override;

  private:
    static SDL_HitTestResult hit_test(SDL_Window* window, const SDL_Point* area, void* data);
    void paint_buttons(cairo_surface_t* surface) const;
    // Copies the frame's rectangles to SDL's window surface and shows them.
    void copy_to_surface(cairo_surface_t* frame, std::vector<PixelRect> rects, SDL_Surface* target,
                         bool whole);
    // The frame's pixels the buttons cover, in whole pixels; none without buttons.
    std::optional<PixelRect> button_area(cairo_surface_t* frame) const;

    SDL_Window* window_;
    float scale_;
    SdlWindowOptions options_;
    std::uint64_t presented_frame_ = 0;
    std::chrono::steady_clock::time_point presented_at_;
    // The window surface last shown in full: another (after a resize) must be shown whole.
    SDL_Surface* shown_surface_ = nullptr;
    // Or the shared frame last shown in full.
    cairo_surface_t* shown_frame_ = nullptr;
    int shown_width_ = 0, shown_height_ = 0;
    // Frames the X server reads in place; none elsewhere, where they are copied to SDL's surface.
    std::unique_ptr<X11SharedFrames> shared_frames_;
    std::map<CursorStyle, SDL_Cursor*> cursors_;
    CursorStyle cursor_ = CursorStyle::Arrow;
};

}  // namespace gui::sdl
