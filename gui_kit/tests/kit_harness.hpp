#pragma once

#include <cairo.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "gui/app.hpp"
#include "gui/headless.hpp"
#include "gui/text_system.hpp"
#include "gui/window.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/root.hpp"

namespace gui_kit::testing {

struct FunctionView {
    std::function<gui::AnyElement(gui::Window&, gui::Context<FunctionView>&)> build;
    gui::AnyElement render(gui::Window& window, gui::Context<FunctionView>& cx) { return build(window, cx); }
};

inline std::shared_ptr<gui::TextSystem> pinned_fonts() {
    static auto system = gui::headless::pinned_text_system(FOLVANE_SOURCE_DIR "/gui/tests/fonts.conf");
    return system;
}

// The texts of the nodes under the element of the last frame, in drawing order, joined by "|".
inline std::string texts_under(const gui::Window& window, std::string_view id) {
    const auto& nodes = window.frame_record().nodes;
    const gui::FrameNode* root = window.frame_record().find(id);
    if (!root) return "(no " + std::string(id) + ")";
    const int root_index = static_cast<int>(root - nodes.data());
    std::string joined;
    for (std::size_t i = static_cast<std::size_t>(root_index); i < nodes.size(); ++i) {
        int up = static_cast<int>(i);
        while (up != -1 && up != root_index) up = nodes[static_cast<std::size_t>(up)].parent;
        if (up != root_index || nodes[i].text.empty()) continue;
        if (!joined.empty()) joined += "|";
        joined += nodes[i].text;
    }
    return joined;
}

// An App on a fake clock with pinned fonts and the kit's assets, and one window with a kit root.
struct KitHarness {
    std::shared_ptr<gui::FakeClock> clock = std::make_shared<gui::FakeClock>();
    std::shared_ptr<gui::FakeClipboard> clipboard = std::make_shared<gui::FakeClipboard>();
    gui::App app{options()};
    gui::Entity<FunctionView> view;
    gui::WindowId window_id = 0;

    explicit KitHarness(std::function<gui::AnyElement(gui::Window&, gui::Context<FunctionView>&)> build,
                        gui::Size size = {480, 360}) {
        init(app);
        view = app.new_entity<FunctionView>(
            [&](gui::Context<FunctionView>&) { return FunctionView{std::move(build)}; });
        gui::WindowOptions window_options;
        window_options.size = size;
        window_id =
            open_window(app, window_options, [this](gui::Window&, gui::App&) { return gui::AnyView(view); });
        app.run_until_idle();
    }
    gui::AppOptions options() {
        gui::AppOptions o;
        o.clock = clock;
        o.clipboard = clipboard;
        o.text_system = pinned_fonts();
        o.assets = std::make_shared<KitAssets>();
        return o;
    }
    gui::Window& window() { return *app.window(window_id); }
    gui::headless::InputDriver input() { return gui::headless::InputDriver(app, window_id); }
    std::optional<gui::Bounds> bounds(std::string_view id) { return input().bounds_of(id); }
    void redraw() {
        window().refresh();
        app.run_until_idle();
    }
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

}  // namespace gui_kit::testing
