#pragma once

#include <cairo.h>

#include <memory>
#include <span>
#include <vector>

#include "gui/group_extent.hpp"

struct SDL_Window;

namespace gui::sdl {

struct SharedSegment;

// Frames in memory shared with the X server, which reads a frame's pixels from there itself: shown
// with no copy of ours. None where the server cannot share memory or keeps pixels unlike cairo.
class X11SharedFrames {
  public:
    static std::unique_ptr<X11SharedFrames> open(SDL_Window* window);
    // Detaches the server from every frame still alive; their memory stays until their surface goes.
    ~X11SharedFrames();
    X11SharedFrames(const X11SharedFrames&) = delete;
    X11SharedFrames& operator=(const X11SharedFrames&) = delete;

    // A frame of the size; null when the server would not share it.
    cairo_surface_t* create(int width, int height);
    // Whether the frame is one of ours the window can show as it is.
    bool holds(cairo_surface_t* frame) const;
    // Puts the frame's rectangles on the window and returns once the server has read them.
    void show(cairo_surface_t* frame, std::span<const PixelRect> rects);

  private:
    X11SharedFrames() = default;

    void* display_ = nullptr;
    unsigned long window_ = 0;
    void* visual_ = nullptr;
    int depth_ = 0;
    void* gc_ = nullptr;
    std::vector<std::weak_ptr<SharedSegment>> segments_;
};

}  // namespace gui::sdl
