#include "gui_kit/scroll_view.hpp"

#include <algorithm>

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui_kit/layers.hpp"
#include "gui_kit/scroll_bar.hpp"

namespace gui_kit {

gui::AnyElement ScrollView::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement ScrollView::render(gui::Window& window, gui::App& app) {
    struct State {
        float scroll = 0;
        std::shared_ptr<gui::Bounds> content = std::make_shared<gui::Bounds>();
    };
    auto state = window.use_keyed_state<State>(gui::ElementId(id_ + "-state"), [] { return State{}; });
    // The content's height of the last frame decides the range.
    const float total = state->content->size.height;
    const float max_scroll = std::max(0.0f, total - height_);
    state->scroll = std::clamp(state->scroll, 0.0f, max_scroll);
    auto inner = gui::div()
                     .flex_col()
                     .w(gui::percent(100))
                     .flex_none()
                     .margin({gui::px(-state->scroll), gui::px(0), gui::px(0), gui::px(0)});
    if (child_) std::move(inner).child(std::move(child_));
    auto view =
        gui::div()
            .id(gui::ElementId(id_))
            .relative()
            .flex_col()
            .h(gui::px(height_))
            .overflow_hidden()
            .on_scroll_wheel([state, max_scroll](const gui::ScrollWheelEvent& e, gui::Window& w, gui::App&) {
                const float before = state->scroll;
                state->scroll = std::clamp(before - e.pixel_delta(20).y, 0.0f, max_scroll);
                if (state->scroll != before) {
                    w.stop_propagation();
                    w.refresh();
                }
            })
            .child(gui::AnyElement(
                std::make_unique<BoundsProbe>(std::move(inner).into_element(), state->content)));
    std::move(view).child(scroll_bar(
        id_ + "-bar", {height_, total, state->scroll},
        [state](float offset, gui::Window& w, gui::App&) {
            state->scroll = offset;
            w.refresh();
        },
        window, app));
    return std::move(view).into_element();
}

}  // namespace gui_kit
