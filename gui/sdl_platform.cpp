#include "gui/sdl_platform.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "base/part_times.hpp"
#include "gui/sdl_clipboard.hpp"
#include "gui/sdl_keys.hpp"
#include "gui/termination.hpp"
#include "gui/window_placement.hpp"
#include "gui/x11_keys.hpp"
#include "platform/desktop_settings.hpp"
#include "platform/display_scale.hpp"
#include "platform/product_constants.hpp"

namespace gui::sdl {
namespace {

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

// SDL2 gives no scale on X11: the desktop's settings say it.
float desktop_scale(SDL_Window* window) {
    platform::ScaleSources sources;
    const auto gdk = environment("GDK_SCALE");
    if (gdk) sources.gdk_scale = *gdk;
    std::string resources;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        if (const char* text = XResourceManagerString(info.info.x11.display)) resources = text;
    }
    if (auto dpi = platform::xft_dpi_resource(resources)) sources.xft_dpi = *dpi;
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0)
        sources.display_dpi = ddpi;
    return platform::scale_factor(sources);
}

MouseButton button_of(Uint8 button) {
    if (button == SDL_BUTTON_RIGHT) return MouseButton::Right;
    if (button == SDL_BUTTON_MIDDLE) return MouseButton::Middle;
    return MouseButton::Left;
}

Modifiers current_modifiers() {
    return modifiers_of(static_cast<Uint16>(SDL_GetModState()));
}

// Xlib keeps one error handler for the process, so the one it had before ours is kept here.
XErrorHandler& earlier_x_error_handler() {
    static XErrorHandler handler = nullptr;
    return handler;
}

// SDL wakes its waiting event loop with a message sent to one of its windows, and a wake from
// another thread can reach the server just after that window was destroyed. The server's BadWindow
// for it is harmless; Xlib's default handler would end the program over it.
int tolerate_destroyed_windows(::Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    const XErrorHandler earlier = earlier_x_error_handler();
    return earlier ? earlier(display, error) : 0;
}

// Whether an event came within `wait_ms` (-1 for no limit).
bool wait_event(SDL_Event& event, int wait_ms) {
    const base::PartTimer timer(base::TimedPart::waiting);
    return SDL_WaitEventTimeout(&event, wait_ms) != 0;
}

}  // namespace

SdlPlatform::SdlPlatform() : clipboard_(std::make_shared<SdlClipboard>()) {}

std::expected<std::unique_ptr<SdlPlatform>, SdlError> SdlPlatform::start() {
    // The app id names the windows to the desktop (the desktop entry's name).
    const std::string app_id(platform::bundle_id);
    ::setenv("SDL_VIDEO_X11_WMCLASS", app_id.c_str(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", app_id.c_str(), 0);
    SDL_SetHint(SDL_HINT_APP_NAME, app_id.c_str());
    // SIGTERM and SIGINT go through the termination guard, not SDL.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // Frames are drawn by cairo: the plain X11 framebuffer shows them with no GL behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Before SDL opens its displays, so the handler SDL keeps and puts back when it quits is ours:
    // its quitting closes a second connection, for wake messages, whose late errors then meet it.
    const XErrorHandler earlier = XSetErrorHandler(tolerate_destroyed_windows);
    if (earlier != tolerate_destroyed_windows) earlier_x_error_handler() = earlier;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return std::unexpected(SdlError{SDL_GetError()});
    // Without a display SDL falls back to drawing nowhere; only a driver asked for by name may do that.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        SDL_Quit();
        return std::unexpected(SdlError{"no display"});
    }
    auto platform = std::unique_ptr<SdlPlatform>(new SdlPlatform());
    platform->wake_event_ = SDL_RegisterEvents(1);
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    // For the X server's time of each press: SDL's own times are those of when it was read.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return platform;
}

SdlPlatform::~SdlPlatform() {
    detach();
    // SDL puts Xlib's default error handler back before it closes the connection, and closing
    // collects the errors still on their way: collected here, a late BadWindow meets ours instead.
    if (x11_display_) XSync(static_cast<::Display*>(x11_display_), False);
    SDL_Quit();
}

void SdlPlatform::detach() {
    if (!app_) return;
    stop_waker();
    closed_ = Subscription();
    app_->set_window_opener(nullptr);
    for (auto& [id, sdl_window] : windows_) {
        if (Window* window = app_->window(id)) window->set_backend(nullptr);
    }
    windows_.clear();
    by_sdl_id_.clear();
    focus_order_.clear();
    app_ = nullptr;
}

void SdlPlatform::attach(App& app) {
    app_ = &app;
    closed_ = app.on_window_closed([this](App&, WindowId id) {
        auto it = windows_.find(id);
        if (it == windows_.end()) return;
        by_sdl_id_.erase(it->second->sdl_id());
        windows_.erase(it);
        const bool had_keyboard = !focus_order_.empty() && focus_order_.back() == id;
        std::erase(focus_order_, id);
        if (!had_keyboard || focus_order_.empty()) return;
        if (Window* before = app_->window(focus_order_.back())) before->activate();
    });
    desktop_ = platform::read_desktop_settings();
    app.reduce_motion = desktop_.reduce_motion;
    // Every window the application opens through the App is a real one, with the default buttons.
    app.set_window_opener([this](WindowOptions options,
                                 std::function<AnyView(Window&, App&)> build) -> std::optional<WindowId> {
        auto opened = open_window(std::move(options), std::move(build));
        if (!opened) return std::nullopt;
        return *opened;
    });
    start_waker();
}

std::expected<WindowId, SdlError> SdlPlatform::open_window(WindowOptions options,
                                                           std::function<AnyView(Window&, App&)> build_root,
                                                           SdlWindowOptions sdl_options) {
    if (!app_) base::fatal("the SDL platform is attached to the App before windows open");
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(options.size.width), static_cast<int>(options.size.height),
                         SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window) return std::unexpected(SdlError{SDL_GetError()});
    const float scale = desktop_scale(window);
    // The primary display in points; the window is cut to it and centred on it.
    std::optional<Bounds> display;
    SDL_Rect rect;
    if (SDL_GetNumVideoDisplays() > 0 && SDL_GetDisplayBounds(0, &rect) == 0 && rect.w > 0 && rect.h > 0) {
        display = Bounds{{static_cast<float>(rect.x) / scale, static_cast<float>(rect.y) / scale},
                         {static_cast<float>(rect.w) / scale, static_cast<float>(rect.h) / scale}};
    }
    const Bounds placed = place_window(options.size, display, options.origin);
    options.size = placed.size;
    SDL_SetWindowSize(window, static_cast<int>(std::lround(placed.size.width * scale)),
                      static_cast<int>(std::lround(placed.size.height * scale)));
    SDL_SetWindowPosition(window, static_cast<int>(std::lround(placed.origin.x * scale)),
                          static_cast<int>(std::lround(placed.origin.y * scale)));
    if (!x11_display_) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
            x11_display_ = info.info.x11.display;
    }
    auto sdl_window = std::make_unique<SdlWindow>(window, scale, sdl_options);
    if (options.minimum_size) sdl_window->set_minimum_size(*options.minimum_size);
    const WindowId id = app_->open_window(options, std::move(build_root));
    Window* gui_window = app_->window(id);
    gui_window->set_backend(sdl_window.get());
    gui_window->set_scale_factor(scale);
    gui_window->set_dark_appearance(desktop_.dark);
    by_sdl_id_[sdl_window->sdl_id()] = id;
    windows_[id] = std::move(sdl_window);
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    note_focus(id);
    return id;
}

SdlWindow* SdlPlatform::sdl_window(WindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

WindowId SdlPlatform::window_of(std::uint32_t sdl_id) const {
    auto it = by_sdl_id_.find(sdl_id);
    return it == by_sdl_id_.end() ? 0 : it->second;
}

void SdlPlatform::start_waker() {
    waker_ = std::thread([this] {
        std::uint64_t seen = 0;
        for (;;) {
            app_->wait_for_work(std::nullopt);
            std::unique_lock lock(waker_mutex_);
            if (waker_stop_) return;
            seen = loop_rounds_;
            SDL_Event event{};
            event.type = wake_event_;
            SDL_PushEvent(&event);
            waker_cv_.wait(lock, [&] { return waker_stop_ || loop_rounds_ != seen; });
            if (waker_stop_) return;
        }
    });
}

void SdlPlatform::stop_waker() {
    if (!waker_.joinable()) return;
    {
        std::lock_guard lock(waker_mutex_);
        waker_stop_ = true;
    }
    waker_cv_.notify_all();
    app_->wake();
    waker_.join();
}

void SdlPlatform::run() {
    run_until([this] { return app_->stopped(); }, std::chrono::milliseconds::max());
}

bool SdlPlatform::run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const bool bounded = timeout != std::chrono::milliseconds::max();
    const auto end = std::chrono::steady_clock::now() + (bounded ? timeout : std::chrono::milliseconds(0));
    for (;;) {
        {
            const base::PartTimer timer(base::TimedPart::tasks);
            app_->run_until_frame();
        }
        present_all();
        update_text_input();
        {
            std::lock_guard lock(waker_mutex_);
            ++loop_rounds_;
        }
        waker_cv_.notify_all();
        if (done()) return true;
        const auto now = std::chrono::steady_clock::now();
        // Out of time, the events already there are still taken, without waiting: when each round draws
        // a frame longer than the timeout, as while the view slides, input must not wait for it to end.
        const bool last_round = bounded && now >= end;
        auto deadline = app_->next_wake_deadline();
        if (bounded && (!deadline || *deadline > end)) deadline = end;
        int wait_ms = -1;
        if (deadline) {
            wait_ms = static_cast<int>(std::max<long>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - now).count() + 1));
        }
        if (last_round) wait_ms = 0;
        SDL_Event event;
        if (wait_event(event, wait_ms)) {
            handle(event);
            while (SDL_PollEvent(&event) != 0) handle(event);
        }
        flush_typed_text();
        flush_drops();
        if (last_round) return false;
    }
}

void SdlPlatform::present_all() {
    for (auto& [id, sdl_window] : windows_) {
        if (Window* window = app_->window(id)) sdl_window->present(*window);
    }
}

void SdlPlatform::note_focus(WindowId id) {
    std::erase(focus_order_, id);
    focus_order_.push_back(id);
}

void SdlPlatform::update_text_input() {
    const base::PartTimer timer(base::TimedPart::input);
    // Text input is on while the keyboard's window has a focused text element.
    SDL_Window* focused = SDL_GetKeyboardFocus();
    Window* window = focused ? app_->window(window_of(SDL_GetWindowID(focused))) : nullptr;
    InputHandler* handler = window ? window->input_handler() : nullptr;
    if (handler && !text_input_on_) SDL_StartTextInput();
    if (!handler && text_input_on_) SDL_StopTextInput();
    text_input_on_ = handler != nullptr;
    if (handler) {
        if (auto caret = handler->caret_bounds()) {
            const float scale = sdl_window(window->id())->scale();
            SDL_Rect rect{
                static_cast<int>(caret->origin.x * scale), static_cast<int>(caret->origin.y * scale),
                static_cast<int>(caret->size.width * scale), static_cast<int>(caret->size.height * scale)};
            SDL_SetTextInputRect(&rect);
        }
    }
}

void SdlPlatform::flush_drops() {
    auto drops = std::move(drops_);
    drops_.clear();
    for (auto& [id, paths] : drops) {
        if (Window* window = app_->window(id); window && !paths.empty()) {
            window->dispatch_file_drop(FileDropEvent{window->mouse_position(), std::move(paths)}, *app_);
        }
    }
}

void SdlPlatform::flush_typed_text() {
    if (typed_text_.empty()) return;
    const base::PartTimer timer(base::TimedPart::input);
    const std::string text = std::exchange(typed_text_, std::string());
    if (Window* window = app_->window(typed_window_))
        window->dispatch_text_input(TextInputEvent{text}, *app_);
}

namespace {

// Keys that act on their own must see the text typed before them; the key that types a character
// and the modifiers held with it do nothing the text typed around them depends on.
bool keeps_typed_text(const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) return true;
    // Moving the pointer with no button held only hovers.
    if (event.type == SDL_MOUSEMOTION) return event.motion.state == 0;
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    switch (event.key.keysym.sym) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_CAPSLOCK:
        case SDLK_MODE:
            return true;
        default:
            break;
    }
    const Modifiers modifiers = modifiers_of(event.key.keysym.mod);
    if (modifiers.control || modifiers.alt || modifiers.platform) return false;
    return !key_char(event.key.keysym.sym, modifiers).empty();
}

}  // namespace

void SdlPlatform::handle_mouse_button(const SDL_MouseButtonEvent& event, bool down) {
    const std::optional<std::uint32_t> time = down ? std::exchange(press_time_, std::nullopt) : std::nullopt;
    const WindowId id = window_of(event.windowID);
    Window* window = app_->window(id);
    SdlWindow* sdl = sdl_window(id);
    if (!window || !sdl) return;
    const Point position = sdl->to_logical(event.x, event.y);
    // Our window buttons take their presses before any element sees them.
    if (event.button == SDL_BUTTON_LEFT) {
        if (down) {
            sdl->pressed_button = sdl->button_at(position);
            if (sdl->pressed_button) return;
        } else if (sdl->pressed_button) {
            const auto pressed = *sdl->pressed_button;
            sdl->pressed_button.reset();
            if (sdl->button_at(position) != pressed) return;
            switch (pressed) {
                case WindowButton::Close:
                    window->request_close(*app_);
                    break;
                case WindowButton::Minimize:
                    window->minimize();
                    break;
                case WindowButton::Zoom:
                    window->zoom();
                    break;
            }
            return;
        }
    }
    const Modifiers modifiers = current_modifiers();
    if (down) {
        window->dispatch_mouse(MouseMoveEvent{position, window->pressed_button(), modifiers}, *app_);
        window->dispatch_mouse(MouseDownEvent{button_of(event.button), position, modifiers, 1, time}, *app_);
    } else {
        window->dispatch_mouse(MouseUpEvent{button_of(event.button), position, modifiers, 1}, *app_);
    }
}

void SdlPlatform::handle_window_event(const SDL_WindowEvent& event) {
    const WindowId id = window_of(event.windowID);
    Window* window = app_->window(id);
    SdlWindow* sdl = sdl_window(id);
    if (!window || !sdl) return;
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            window->resize(sdl->logical_size());
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            sdl->present(*window, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            note_focus(id);
            window->set_active(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            window->set_active(false);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            window->dispatch_mouse(MouseMoveEvent{{-1, -1}, std::nullopt, current_modifiers()}, *app_);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            window->request_close(*app_);
            break;
        default:
            break;
    }
}

void SdlPlatform::handle_key(const SDL_KeyboardEvent& event, const std::optional<XKeyPress>& x_press) {
    last_key_down_.reset();
    if (event.type == SDL_KEYDOWN)
        last_key_down_ = KeyDown{event.keysym, x_press ? std::optional(x_press->alt) : std::nullopt};
    Window* window = app_->window(window_of(event.windowID));
    if (!window) return;
    const Modifiers modifiers = modifiers_of(event.keysym.mod);
    const std::string key = pressed_key_name(event.keysym);
    if (key.empty()) return;
    if (event.type == SDL_KEYUP) {
        window->dispatch_key_up(KeyUpEvent{key, modifiers}, *app_);
        return;
    }
    // The layout knows what Shift makes of the key; without X, the US layout is taken.
    std::string typed = x_press ? x_press->layout_char : std::string();
    if (typed.empty()) typed = key_char(event.keysym.sym, modifiers);
    window->dispatch_key_down(KeyDownEvent{key, std::move(typed), modifiers, event.repeat != 0}, *app_);
}

void SdlPlatform::handle(const SDL_Event& event) {
    const base::PartTimer timer(base::TimedPart::input);
    if (event.type == wake_event_) return;
    if (event.type == SDL_SYSWMEVENT) {
        // Each X event comes this way too, just before what SDL makes of it; typed text runs on past it.
        const SDL_SysWMmsg* message = event.syswm.msg;
        if (!message || message->subsystem != SDL_SYSWM_X11) return;
        const XEvent& x = message->msg.x11.event;
        if (x.type == ButtonPress) press_time_ = static_cast<std::uint32_t>(x.xbutton.time);
        if (x.type == KeyPress) x_press_ = read_key_press(x.xkey);
        return;
    }
    // The key press SDL reports comes right after its X event, or it came from elsewhere.
    const std::optional<XKeyPress> x_press = std::exchange(x_press_, std::nullopt);
    if (!keeps_typed_text(event)) flush_typed_text();
    switch (event.type) {
        case SDL_QUIT:
            // With our own signal handling and no quit on the last window, this is the session ending.
            request_termination(*app_);
            break;
        case SDL_WINDOWEVENT:
            handle_window_event(event.window);
            break;
        case SDL_MOUSEMOTION: {
            const WindowId id = window_of(event.motion.windowID);
            Window* window = app_->window(id);
            if (!window) break;
            window->dispatch_mouse(MouseMoveEvent{sdl_window(id)->to_logical(event.motion.x, event.motion.y),
                                                  window->pressed_button(), current_modifiers()},
                                   *app_);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handle_mouse_button(event.button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL: {
            const WindowId id = window_of(event.wheel.windowID);
            Window* window = app_->window(id);
            if (!window) break;
            // A flipped wheel is the desktop's natural scrolling, already applied to the amounts:
            // taken as they come, the content moves as in the desktop's other programs.
            ScrollWheelEvent scroll;
            scroll.position = window->mouse_position();
            scroll.amount = {-event.wheel.preciseX, event.wheel.preciseY};
            scroll.in_lines = true;
            scroll.modifiers = current_modifiers();
            window->dispatch_mouse(scroll, *app_);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handle_key(event.key, x_press);
            break;
        case SDL_TEXTINPUT: {
            // A key makes one text at most; a shortcut's is no typing.
            const auto key = std::exchange(last_key_down_, std::nullopt);
            if (key && typed_by_shortcut(key->keysym, key->x_alt, event.text.text)) break;
            const WindowId id = window_of(event.text.windowID);
            if (id != typed_window_) flush_typed_text();
            typed_window_ = id;
            typed_text_ += event.text.text;
            break;
        }
        case SDL_TEXTEDITING:
            if (Window* window = app_->window(window_of(event.edit.windowID))) {
                window->dispatch_composition(TextCompositionEvent{event.edit.text, event.edit.start}, *app_);
            }
            break;
        case SDL_DROPBEGIN:
            drops_[window_of(event.drop.windowID)];
            break;
        case SDL_DROPFILE:
            if (event.drop.file) {
                drops_[window_of(event.drop.windowID)].emplace_back(event.drop.file);
                SDL_free(event.drop.file);
            }
            break;
        case SDL_DROPCOMPLETE:
            flush_drops();
            break;
        default:
            break;
    }
}

}  // namespace gui::sdl
