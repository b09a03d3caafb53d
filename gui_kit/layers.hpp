#pragma once

#include <functional>
#include <memory>

#include "gui/element.hpp"
#include "gui/window.hpp"

namespace gui_kit {

// Passes its child through and notes the bounds the child got; optionally listens to the mouse
// for the frame.
class BoundsProbe final : public gui::Element {
  public:
    BoundsProbe(gui::AnyElement child, std::shared_ptr<gui::Bounds> out, gui::MouseListener listener = {})
        : child_(std::move(child)), out_(std::move(out)), listener_(std::move(listener)) {}
    gui::LayoutId request_layout(gui::Window& window, gui::App& app) override;
    void prepaint(gui::Bounds bounds, gui::Window& window, gui::App& app) override;
    void paint(gui::Window& window, gui::App& app) override;

  private:
    gui::AnyElement child_;
    std::shared_ptr<gui::Bounds> out_;
    gui::MouseListener listener_;
};

// A layer laid out on its own and placed where `place` says once its size is known, kept inside
// the window. Wrap it in gui::deferred so it draws above the tree and can read bounds noted in
// the same frame.
class PlacedLayer final : public gui::Element {
  public:
    PlacedLayer(gui::AnyElement child, std::function<gui::Point(gui::Size, gui::Window&)> place)
        : child_(std::move(child)), place_(std::move(place)) {}
    gui::LayoutId request_layout(gui::Window& window, gui::App& app) override;
    void prepaint(gui::Bounds bounds, gui::Window& window, gui::App& app) override;
    void paint(gui::Window& window, gui::App& app) override;

  private:
    gui::AnyElement child_;
    std::function<gui::Point(gui::Size, gui::Window&)> place_;
    gui::LayoutId child_layout_ = 0;
};

}  // namespace gui_kit
