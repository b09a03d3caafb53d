#pragma once

#include <cairo.h>
#include <cstring>
#include <functional>
#include <memory>

#include "base/fatal.hpp"
#include "gui/app.hpp"
#include "gui/assets.hpp"
#include "gui/headless.hpp"
#include "gui/key_bindings.hpp"
#include "gui/text_system.hpp"
#include "gui/window.hpp"

namespace gui::testing {

// A view whose render is a function the test sets.
struct FunctionView {
    std::function<AnyElement(Window&, Context<FunctionView>&)> build;
    AnyElement render(Window& window, Context<FunctionView>& cx) { return build(window, cx); }
};

inline std::shared_ptr<TextSystem> test_text_system() {
    static std::shared_ptr<TextSystem> system =
        headless::pinned_text_system(FOLVANE_SOURCE_DIR "/gui/tests/fonts.conf");
    return system;
}

// An App on a fake clock with the pinned fonts and the test assets, and one window.
struct Harness {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    App app{options()};
    Entity<FunctionView> view;
    WindowId window_id = 0;

    explicit Harness(std::function<AnyElement(Window&, Context<FunctionView>&)> build,
                     Size size = {400, 300}) {
        view = app.new_entity<FunctionView>(
            [&](Context<FunctionView>&) { return FunctionView{std::move(build)}; });
        WindowOptions options;
        options.size = size;
        window_id = app.open_window(options, [this](Window&, App&) { return AnyView(view); });
        app.run_until_idle();
    }
    AppOptions options() {
        AppOptions o;
        o.clock = clock;
        o.text_system = test_text_system();
        o.assets = std::make_shared<DirectoryAssets>(FOLVANE_SOURCE_DIR "/gui/tests/assets");
        return o;
    }
    Window& window() { return *app.window(window_id); }
    headless::InputDriver input() { return headless::InputDriver(app, window_id); }
    std::string dump() { return headless::dump_tree(window()); }
    // The frame's pixel as 0xRRGGBB (the frames are opaque).
    std::uint32_t pixel(int x, int y) {
        cairo_surface_t* surface = window().surface();
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        std::uint32_t argb;
        std::memcpy(&argb, data + y * stride + x * 4, 4);
        return argb & 0xffffff;
    }
};

// A key binding that a test writes by hand, so it must parse.
inline KeyBinding binding(const char* keys, BoxedAction action, const char* context = nullptr) {
    auto made = bind_key(
        keys, std::move(action),
        context ? std::make_shared<const KeyContextPredicate>(*parse_key_context(context)) : nullptr);
    if (!made) base::fatal("a test binding parses");
    return std::move(*made);
}

}  // namespace gui::testing
