#include "shell/scroll_reset.hpp"

#include "gui/div.hpp"
#include "gui/window.hpp"

namespace shell {
namespace {

// Resets the column's scroll offset in the layout pass, before the column places its children.
class ScrollToTop final : public gui::Element {
  public:
    explicit ScrollToTop(ScrollReset reset) : reset_(std::move(reset)) {}
    gui::LayoutId request_layout(gui::Window& window, gui::App&) override {
        if (*reset_) {
            *reset_ = false;
            window
                .element_state<gui::Div::InteractiveState>(window.global_id_hash(),
                                                           [] { return gui::Div::InteractiveState{}; })
                ->scroll_offset = {};
        }
        gui::LayoutStyle style;
        style.position = gui::Position::Absolute;
        return window.request_layout(style, {});
    }
    void prepaint(gui::Bounds, gui::Window&, gui::App&) override {}
    void paint(gui::Window&, gui::App&) override {}

  private:
    ScrollReset reset_;
};

}  // namespace

gui::AnyElement scroll_reset(ScrollReset reset) {
    return std::make_unique<ScrollToTop>(std::move(reset));
}

}  // namespace shell
