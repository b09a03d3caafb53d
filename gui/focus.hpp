#pragma once

#include <cstdint>
#include <memory>

namespace gui {

class Window;

using FocusId = std::uint64_t;

// A place keyboard focus can go. Copies share the place.
class FocusHandle {
  public:
    FocusHandle() = default;
    // Made by App::new_focus_handle, which hands out the ids.
    explicit FocusHandle(FocusId id) : state_(std::make_shared<State>()) { state_->id = id; }
    bool valid() const { return state_ != nullptr; }

    FocusId id() const { return state_ ? state_->id : 0; }
    bool is_focused(const Window& window) const;
    // True also when a descendant in the dispatch tree has focus.
    bool contains_focused(const Window& window) const;
    void focus(Window& window) const;

    FocusHandle&& tab_stop(bool stop) && {
        state_->tab_stop = stop;
        return std::move(*this);
    }
    FocusHandle&& tab_index(int index) && {
        state_->tab_index = index;
        return std::move(*this);
    }
    bool is_tab_stop() const { return state_->tab_stop; }
    int tab_index() const { return state_->tab_index; }

    friend bool operator==(const FocusHandle& a, const FocusHandle& b) { return a.id() == b.id(); }

  private:
    struct State {
        FocusId id = 0;
        bool tab_stop = true;
        int tab_index = 0;
    };
    std::shared_ptr<State> state_;
};

}  // namespace gui
