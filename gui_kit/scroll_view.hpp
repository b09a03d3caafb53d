#pragma once

#include <string>

#include "gui/element.hpp"
#include "gui/window.hpp"

namespace gui_kit {

// A vertically scrolling area of a fixed height with a scroll bar while its content is taller.
class ScrollView {
  public:
    ScrollView(std::string id, float height) : id_(std::move(id)), height_(height) {}
    // As tall as its content up to `greatest`, and scrolling past it.
    static ScrollView up_to(std::string id, float greatest) {
        ScrollView view(std::move(id), greatest);
        view.grows_ = true;
        return view;
    }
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
    bool grows_ = false;
    gui::AnyElement child_;
};

}  // namespace gui_kit
