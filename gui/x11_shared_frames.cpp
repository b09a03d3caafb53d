#include "gui/x11_shared_frames.hpp"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>

namespace gui::sdl {

struct SharedSegment {
    ::Display* display = nullptr;
    XShmSegmentInfo info{};
    XImage* image = nullptr;
    bool attached = false;

    ~SharedSegment() {
        if (attached) XShmDetach(display, &info);
        if (image) {
            image->data = nullptr;
            XDestroyImage(image);
        }
        if (info.shmaddr) shmdt(info.shmaddr);
    }
};

namespace {

cairo_user_data_key_t segment_key;

bool attach_failed = false;
int note_attach_failure(::Display*, XErrorEvent*) {
    attach_failed = true;
    return 0;
}

::Display* x_display(void* display) {
    return static_cast<::Display*>(display);
}

}  // namespace

std::unique_ptr<X11SharedFrames> X11SharedFrames::open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    ::Display* display = info.info.x11.display;
    if (!XShmQueryExtension(display)) return nullptr;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return nullptr;
    const Visual* visual = attributes.visual;
    // cairo keeps a pixel as one 32-bit word, red in its third byte: the server's must be alike.
    if ((attributes.depth != 24 && attributes.depth != 32) || visual->red_mask != 0xff0000 ||
        visual->green_mask != 0xff00 || visual->blue_mask != 0xff)
        return nullptr;
    auto frames = std::unique_ptr<X11SharedFrames>(new X11SharedFrames());
    frames->display_ = display;
    frames->window_ = info.info.x11.window;
    frames->visual_ = attributes.visual;
    frames->depth_ = attributes.depth;
    frames->gc_ = XCreateGC(display, info.info.x11.window, 0, nullptr);
    return frames;
}

X11SharedFrames::~X11SharedFrames() {
    for (const auto& weak : segments_) {
        if (auto segment = weak.lock(); segment && segment->attached) {
            XShmDetach(segment->display, &segment->info);
            segment->attached = false;
        }
    }
    if (gc_) XFreeGC(x_display(display_), static_cast<GC>(gc_));
    XSync(x_display(display_), False);
}

cairo_surface_t* X11SharedFrames::create(int width, int height) {
    std::erase_if(segments_, [](const auto& weak) { return weak.expired(); });
    if (width <= 0 || height <= 0) return nullptr;
    ::Display* display = x_display(display_);
    auto segment = std::make_shared<SharedSegment>();
    segment->display = display;
    segment->image =
        XShmCreateImage(display, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap,
                        nullptr, &segment->info, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!segment->image) return nullptr;
    const int native = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (segment->image->bits_per_pixel != 32 || segment->image->byte_order != native ||
        segment->image->bytes_per_line != stride)
        return nullptr;
    segment->info.shmid = shmget(
        IPC_PRIVATE, static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), IPC_CREAT | 0600);
    if (segment->info.shmid < 0) return nullptr;
    void* memory = shmat(segment->info.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(segment->info.shmid, IPC_RMID, nullptr);
        return nullptr;
    }
    segment->info.shmaddr = segment->image->data = static_cast<char*>(memory);
    segment->info.readOnly = False;
    // A server elsewhere refuses to attach, and says so only in an error on its way back.
    XSync(display, False);
    attach_failed = false;
    const XErrorHandler earlier = XSetErrorHandler(note_attach_failure);
    const bool sent = XShmAttach(display, &segment->info);
    XSync(display, False);
    XSetErrorHandler(earlier);
    // Gone once both sides let go of it, even if this process dies first.
    shmctl(segment->info.shmid, IPC_RMID, nullptr);
    if (!sent || attach_failed) return nullptr;
    segment->attached = true;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(segment->info.shmaddr), CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    auto* kept = new std::shared_ptr<SharedSegment>(segment);
    cairo_surface_set_user_data(surface, &segment_key, kept,
                                [](void* p) { delete static_cast<std::shared_ptr<SharedSegment>*>(p); });
    segments_.push_back(segment);
    return surface;
}

bool X11SharedFrames::holds(cairo_surface_t* frame) const {
    auto* kept =
        static_cast<std::shared_ptr<SharedSegment>*>(cairo_surface_get_user_data(frame, &segment_key));
    return kept && (*kept)->attached && (*kept)->display == display_;
}

void X11SharedFrames::show(cairo_surface_t* frame, std::span<const PixelRect> rects) {
    auto* kept =
        static_cast<std::shared_ptr<SharedSegment>*>(cairo_surface_get_user_data(frame, &segment_key));
    if (!kept) return;
    cairo_surface_flush(frame);
    const SharedSegment& segment = **kept;
    const PixelRect all{0, 0, segment.image->width, segment.image->height};
    ::Display* display = x_display(display_);
    bool put = false;
    for (const PixelRect& r : rects) {
        const PixelRect inside = intersect(r, all);
        if (inside.empty()) continue;
        put = true;
        XShmPutImage(display, window_, static_cast<GC>(gc_), segment.image, inside.x1, inside.y1, inside.x1,
                     inside.y1, static_cast<unsigned>(inside.x2 - inside.x1),
                     static_cast<unsigned>(inside.y2 - inside.y1), False);
    }
    // The next frame draws into this memory: not before the server has read it.
    if (put) XSync(display, False);
}

}  // namespace gui::sdl
