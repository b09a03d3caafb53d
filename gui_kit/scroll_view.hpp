#pragma once

#include <string>

#include "gui/element.hpp"
#include "gui/window.hpp"

namespace gui_kit {

// A vertically scrolling area of a fixed height with a scrollbar while its content is taller.
class ScrollView {
  public:
    ScrollView(std::string id, float height) : id_(std::move(id)), height_(height) {}
    template <gui::IntoElement C>
    ScrollView&& child(C&& c) && {
        child_ = gui::into_any(std::forward<C>(c));
        return std::move(*this);
    }
    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);

  private:
    std::string id_;
    float height_;
    gui::AnyElement child_;
};

}  // namespace gui_kit
