#pragma once

#include <cairo.h>

#include <optional>
#include <string>

#include "gui/geometry.hpp"
#include "gui/style.hpp"

namespace gui {

class Window;

// What a real window on screen does for the framework's Window; headless windows have none.
class WindowBackend {
  public:
    virtual ~WindowBackend() = default;
    virtual void set_title(const std::string& title) = 0;
    virtual void set_minimum_size(Size size) = 0;
    virtual bool is_fullscreen() const = 0;
    virtual void set_fullscreen(bool on) = 0;
    virtual void minimize() = 0;
    // Maximises, or restores a maximised window.
    virtual void toggle_zoom() = 0;
    // Moves the window with the pointer until the button is released; `grab`, in window
    // coordinates, is where the press began, so the window keeps that point under the pointer.
    virtual void start_move(std::optional<Point> grab) = 0;
    virtual void set_cursor(CursorStyle style) = 0;
    virtual void activate() = 0;
    // A frame the backend shows without copying it, or null for one of plain memory.
    virtual cairo_surface_t* create_frame(int /*width*/, int /*height*/) { return nullptr; }
    // Puts the frame just drawn on screen, before the loop goes on to other work.
    virtual void show_frame(Window& window) = 0;
    // Whether a key, a click or a scroll has come in and not yet been handled, for long work on the
    // window's thread that can stop early and go on later.
    virtual bool input_waiting() { return false; }
};

}  // namespace gui
