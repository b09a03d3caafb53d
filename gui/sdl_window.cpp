#include "gui/sdl_window.hpp"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_surface.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/part_times.hpp"

namespace gui::sdl {
namespace {

constexpr float button_diameter = 12;
constexpr float button_spacing = 20;
// The edge band, in points, where a press resizes the borderless window.
constexpr int resize_band = 5;

SDL_SystemCursor system_cursor(CursorStyle style) {
    switch (style) {
        case CursorStyle::PointingHand:
            return SDL_SYSTEM_CURSOR_HAND;
        case CursorStyle::IBeam:
            return SDL_SYSTEM_CURSOR_IBEAM;
        case CursorStyle::Crosshair:
            return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case CursorStyle::ResizeLeftRight:
            return SDL_SYSTEM_CURSOR_SIZEWE;
        case CursorStyle::ResizeUpDown:
            return SDL_SYSTEM_CURSOR_SIZENS;
        case CursorStyle::Grab:
        case CursorStyle::Grabbing:
            return SDL_SYSTEM_CURSOR_SIZEALL;
        case CursorStyle::NotAllowed:
            return SDL_SYSTEM_CURSOR_NO;
        case CursorStyle::ResizeNwse:
            return SDL_SYSTEM_CURSOR_SIZENWSE;
        case CursorStyle::ResizeNesw:
            return SDL_SYSTEM_CURSOR_SIZENESW;
        case CursorStyle::Arrow:
            break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

// A 32-bit surface with red, green and blue where cairo keeps them: a row of the frame is already a
// row of it (a padding byte where the frame has alpha is ignored).
bool lays_out_like_frame(const SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    return (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) && !SDL_MUSTLOCK(surface);
}

void copy_rows(cairo_surface_t* frame, SDL_Surface* target, const PixelRect& r) {
    const int from_stride = cairo_image_surface_get_stride(frame);
    const auto* from = cairo_image_surface_get_data(frame) + static_cast<std::ptrdiff_t>(r.y1) * from_stride +
                       static_cast<std::ptrdiff_t>(r.x1) * 4;
    auto* to = static_cast<unsigned char*>(target->pixels) +
               static_cast<std::ptrdiff_t>(r.y1) * target->pitch + static_cast<std::ptrdiff_t>(r.x1) * 4;
    const std::size_t bytes = static_cast<std::size_t>(r.x2 - r.x1) * 4;
    for (int y = r.y1; y < r.y2; ++y, from += from_stride, to += target->pitch) std::memcpy(to, from, bytes);
}

}  // namespace

SdlWindow::SdlWindow(SDL_Window* window, float scale, SdlWindowOptions options)
    : window_(window), scale_(scale), options_(options) {
    SDL_SetWindowHitTest(window_, &SdlWindow::hit_test, this);
    // Frames are drawn a pixel to a pixel only unscaled; scaled ones go through SDL's scaling blit.
    if (scale_ == 1.0f) shared_frames_ = X11SharedFrames::open(window_);
}

SdlWindow::~SdlWindow() {
    for (auto& [style, cursor] : cursors_) SDL_FreeCursor(cursor);
    shared_frames_.reset();
    SDL_DestroyWindow(window_);
}

cairo_surface_t* SdlWindow::create_frame(int width, int height) {
    return shared_frames_ ? shared_frames_->create(width, height) : nullptr;
}

std::optional<unsigned long> SdlWindow::x11_window() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return info.info.x11.window;
}

Size SdlWindow::logical_size() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {static_cast<float>(width) / scale_, static_cast<float>(height) / scale_};
}

std::optional<WindowButton> SdlWindow::button_at(Point position) const {
    if (!options_.window_buttons) return std::nullopt;
    const WindowButton order[] = {WindowButton::Close, WindowButton::Minimize, WindowButton::Zoom};
    for (int i = 0; i < 3; ++i) {
        const float left = options_.window_buttons->x + static_cast<float>(i) * button_spacing;
        const float top = options_.window_buttons->y;
        // A little slack around each circle, as small targets want.
        if (position.x >= left - 2 && position.x <= left + button_diameter + 2 && position.y >= top - 2 &&
            position.y <= top + button_diameter + 2) {
            return order[i];
        }
    }
    return std::nullopt;
}

void SdlWindow::paint_buttons(cairo_surface_t* surface) const {
    if (!options_.window_buttons || is_fullscreen()) return;
    cairo_t* cr = cairo_create(surface);
    const double colors[3][3] = {{1.0, 0.373, 0.341}, {0.996, 0.737, 0.180}, {0.157, 0.784, 0.251}};
    for (int i = 0; i < 3; ++i) {
        const double r = button_diameter / 2;
        cairo_arc(cr, options_.window_buttons->x + i * button_spacing + r, options_.window_buttons->y + r, r,
                  0, 2 * M_PI);
        cairo_set_source_rgb(cr, colors[i][0], colors[i][1], colors[i][2]);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
}

std::optional<PixelRect> SdlWindow::button_area(cairo_surface_t* frame) const {
    if (!options_.window_buttons || is_fullscreen()) return std::nullopt;
    const PixelRect area{
        static_cast<int>(std::floor(options_.window_buttons->x)) - 1,
        static_cast<int>(std::floor(options_.window_buttons->y)) - 1,
        static_cast<int>(std::ceil(options_.window_buttons->x + 2 * button_spacing + button_diameter)) + 1,
        static_cast<int>(std::ceil(options_.window_buttons->y + button_diameter)) + 1};
    const PixelRect inside =
        intersect(area, {0, 0, cairo_image_surface_get_width(frame), cairo_image_surface_get_height(frame)});
    if (inside.empty()) return std::nullopt;
    return inside;
}

void SdlWindow::present(Window& window, bool force) {
    if (!force && window.frame_count() == presented_frame_) return;
    const base::PartTimer timer(base::TimedPart::present);
    presented_frame_ = window.frame_count();
    std::vector<PixelRect> rects = window.take_drawn_rects();
    cairo_surface_t* frame = window.surface();
    if (!frame) return;
    const int width = cairo_image_surface_get_width(frame), height = cairo_image_surface_get_height(frame);
    int window_width = 0, window_height = 0;
    SDL_GetWindowSize(window_, &window_width, &window_height);
    const bool in_place =
        shared_frames_ && shared_frames_->holds(frame) && width == window_width && height == window_height;
    SDL_Surface* target = in_place ? nullptr : SDL_GetWindowSurface(window_);
    if (!in_place && !target) return;
    const bool whole = force || (in_place ? frame != shown_frame_ : target != shown_surface_) ||
                       window_width != shown_width_ || window_height != shown_height_ ||
                       (target && (width != target->w || height != target->h));
    if (whole) rects.assign(1, PixelRect{0, 0, width, height});
    // The buttons go over the frame only while it is shown: the frame keeps what the scene drew,
    // as the next frame draws over it only where it changed. The screen keeps them where nothing is shown
    // anew.
    std::optional<PixelRect> buttons = button_area(frame);
    if (buttons && std::none_of(rects.begin(), rects.end(),
                                [&](const PixelRect& r) { return !intersect(r, *buttons).empty(); }))
        buttons.reset();
    std::vector<std::uint32_t> under_buttons;
    const int stride = cairo_image_surface_get_stride(frame) / 4;
    auto frame_row = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(frame)) +
               static_cast<std::ptrdiff_t>(y) * stride;
    };
    if (buttons) {
        cairo_surface_flush(frame);
        for (int y = buttons->y1; y < buttons->y2; ++y)
            under_buttons.insert(under_buttons.end(), frame_row(y) + buttons->x1, frame_row(y) + buttons->x2);
        paint_buttons(frame);
        cairo_surface_flush(frame);
    }
    if (in_place) {
        shared_frames_->show(frame, rects);
        shown_frame_ = frame;
        shown_surface_ = nullptr;
    } else {
        copy_to_surface(frame, std::move(rects), target, whole);
        shown_frame_ = nullptr;
    }
    shown_width_ = window_width;
    shown_height_ = window_height;
    if (buttons) {
        const int span = buttons->x2 - buttons->x1;
        for (int y = buttons->y1; y < buttons->y2; ++y) {
            std::copy_n(under_buttons.begin() + static_cast<std::ptrdiff_t>(y - buttons->y1) * span, span,
                        frame_row(y) + buttons->x1);
        }
        cairo_surface_mark_dirty(frame);
    }
    presented_at_ = std::chrono::steady_clock::now();
    set_cursor(window.cursor_style());
}

void SdlWindow::copy_to_surface(cairo_surface_t* frame, std::vector<PixelRect> rects, SDL_Surface* target,
                                bool whole) {
    const int width = cairo_image_surface_get_width(frame), height = cairo_image_surface_get_height(frame);
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(frame), width, height, 32,
                                           cairo_image_surface_get_stride(frame), SDL_PIXELFORMAT_ARGB8888);
    if (!source) return;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    if (width == target->w && height == target->h) {
        const bool same_bytes = lays_out_like_frame(target);
        std::vector<SDL_Rect> shown;
        for (const PixelRect& r : rects) {
            const PixelRect inside = intersect(r, {0, 0, width, height});
            if (inside.empty()) continue;
            SDL_Rect from{inside.x1, inside.y1, inside.x2 - inside.x1, inside.y2 - inside.y1};
            if (same_bytes) {
                copy_rows(frame, target, inside);
            } else {
                SDL_Rect to = from;
                SDL_BlitSurface(source, &from, target, &to);
            }
            shown.push_back(from);
        }
        if (whole) {
            SDL_UpdateWindowSurface(window_);
        } else if (!shown.empty()) {
            SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
        }
    } else {
        SDL_BlitScaled(source, nullptr, target, nullptr);
        SDL_UpdateWindowSurface(window_);
    }
    SDL_FreeSurface(source);
    shown_surface_ = target;
}

SDL_HitTestResult SdlWindow::hit_test(SDL_Window* window, const SDL_Point* area, void*) {
    // Only the edges are the system's: moves from the title bar start in our own event handling,
    // once a press no element claimed has travelled far enough.
    if ((SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) != 0)
        return SDL_HITTEST_NORMAL;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const bool left = area->x < resize_band, right = area->x >= width - resize_band;
    const bool top = area->y < resize_band, bottom = area->y >= height - resize_band;
    if (top && left) return SDL_HITTEST_RESIZE_TOPLEFT;
    if (top && right) return SDL_HITTEST_RESIZE_TOPRIGHT;
    if (bottom && left) return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    if (bottom && right) return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    if (top) return SDL_HITTEST_RESIZE_TOP;
    if (bottom) return SDL_HITTEST_RESIZE_BOTTOM;
    if (left) return SDL_HITTEST_RESIZE_LEFT;
    if (right) return SDL_HITTEST_RESIZE_RIGHT;
    return SDL_HITTEST_NORMAL;
}

void SdlWindow::set_title(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

void SdlWindow::set_minimum_size(Size size) {
    SDL_SetWindowMinimumSize(window_, static_cast<int>(std::ceil(size.width * scale_)),
                             static_cast<int>(std::ceil(size.height * scale_)));
}

bool SdlWindow::is_fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::set_fullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::minimize() {
    SDL_MinimizeWindow(window_);
}

void SdlWindow::toggle_zoom() {
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0) {
        SDL_RestoreWindow(window_);
    } else {
        SDL_MaximizeWindow(window_);
    }
}

void SdlWindow::start_move(std::optional<Point> grab) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // The window manager's own move (as desktops do for client-side title bars): it follows the
    // pointer until the button is released, moving the window as far as the pointer went from the
    // point it is given.
    ::Display* display = info.info.x11.display;
    ::Window root = 0, child = 0;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display, info.info.x11.window, &root, &child, &root_x, &root_y, &x, &y, &mask);
    if (grab) {
        XTranslateCoordinates(display, info.info.x11.window, root,
                              static_cast<int>(std::lround(grab->x * scale_)),
                              static_cast<int>(std::lround(grab->y * scale_)), &root_x, &root_y, &child);
    }
    XUngrabPointer(display, CurrentTime);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = info.info.x11.window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = root_x;
    event.xclient.data.l[1] = root_y;
    event.xclient.data.l[2] = 8;  // _NET_WM_MOVERESIZE_MOVE
    event.xclient.data.l[3] = Button1;
    event.xclient.data.l[4] = 1;  // a normal application
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // The window manager now holds the pointer and takes the release, so SDL would think the
    // button still down and drop the next press; a release sent to ourselves ends the press here.
    XEvent release{};
    release.xbutton.type = ButtonRelease;
    release.xbutton.display = display;
    release.xbutton.window = info.info.x11.window;
    release.xbutton.root = root;
    release.xbutton.time = CurrentTime;
    release.xbutton.x = x;
    release.xbutton.y = y;
    release.xbutton.x_root = root_x;
    release.xbutton.y_root = root_y;
    release.xbutton.state = Button1Mask;
    release.xbutton.button = Button1;
    release.xbutton.same_screen = True;
    XSendEvent(display, info.info.x11.window, False, ButtonReleaseMask, &release);
    XFlush(display);
}

void SdlWindow::set_cursor(CursorStyle style) {
    if (style == cursor_ && !cursors_.empty()) return;
    cursor_ = style;
    auto it = cursors_.find(style);
    if (it == cursors_.end())
        it = cursors_.emplace(style, SDL_CreateSystemCursor(system_cursor(style))).first;
    if (it->second) SDL_SetCursor(it->second);
}

bool SdlWindow::input_waiting() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_TEXTINPUT) > 0 ||
           SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEWHEEL) > 0;
}

void SdlWindow::activate() {
    SDL_RaiseWindow(window_);
    // Raising only asks the window manager; without one the keyboard would stay where it was.
    SDL_SetWindowInputFocus(window_);
}

}  // namespace gui::sdl
