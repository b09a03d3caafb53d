#include "gui/tests/window_pixels.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace gui::testing {

std::vector<std::uint32_t> window_pixels(const std::string& display, unsigned long window, int width,
                                         int height) {
    std::vector<std::uint32_t> pixels;
    // A connection of its own: reading through the window's would take events the window has not handled.
    ::Display* connection = XOpenDisplay(display.c_str());
    if (!connection) return pixels;
    if (XImage* image = XGetImage(connection, window, 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap)) {
        pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
        XDestroyImage(image);
    }
    XCloseDisplay(connection);
    return pixels;
}

}  // namespace gui::testing
