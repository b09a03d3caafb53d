#include "gui_kit/layers.hpp"

#include <algorithm>

namespace gui_kit {

gui::LayoutId BoundsProbe::request_layout(gui::Window& window, gui::App& app) {
    return child_->request_layout(window, app);
}

void BoundsProbe::prepaint(gui::Bounds bounds, gui::Window& window, gui::App& app) {
    if (out_) window.prepaint_effect([out = out_, bounds](gui::Window&, gui::App&) { *out = bounds; });
    child_->prepaint(bounds, window, app);
}

void BoundsProbe::paint(gui::Window& window, gui::App& app) {
    if (listener_) window.on_mouse_event(listener_);
    child_->paint(window, app);
}

gui::LayoutId PlacedLayer::request_layout(gui::Window& window, gui::App& app) {
    child_layout_ = child_->request_layout(window, app);
    window.request_detached_layout(child_layout_);
    gui::LayoutStyle placeholder;
    placeholder.position = gui::Position::Absolute;
    placeholder.width = placeholder.height = gui::px(0);
    return window.request_layout(placeholder, {});
}

void PlacedLayer::prepaint(gui::Bounds, gui::Window& window, gui::App& app) {
    const gui::Size size = window.layout_bounds(child_layout_).size;
    gui::Point at = place_(size, window);
    const gui::Size window_size = window.viewport_size();
    at.x = std::clamp(at.x, 0.0f, std::max(0.0f, window_size.width - size.width));
    at.y = std::clamp(at.y, 0.0f, std::max(0.0f, window_size.height - size.height));
    child_->prepaint({at, size}, window, app);
}

void PlacedLayer::paint(gui::Window& window, gui::App& app) {
    child_->paint(window, app);
}

}  // namespace gui_kit
