#include "gui_kit/scroll_view.hpp"

#include <algorithm>

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/entity.hpp"
#include "gui/view.hpp"
#include "gui_kit/scroll_bar.hpp"

namespace gui_kit {

namespace {

// How far the view is scrolled and how tall its content was drawn. An entity, so that a change
// draws again the view the scroll view is in, though nothing else of that view changed.
struct ScrollState {
    float scroll = 0;
    float content = 0;
};

using State = gui::Entity<ScrollState>;

// False when the view was there already.
bool scroll_to(const State& state, float offset, gui::App& app) {
    return state.update(app, [&](ScrollState& s, gui::Context<ScrollState>& cx) {
        if (s.scroll == offset) return false;
        s.scroll = offset;
        cx.notify();
        return true;
    });
}

// Laid over the content: content of another height than the range was taken from draws again, so
// the range and the bar follow it at once.
gui::AnyElement content_watcher(State state, float drawn_from) {
    return gui::into_any(
        gui::canvas<int>(
            [state = std::move(state), drawn_from](gui::Bounds drawn, gui::Window&, gui::App& app) {
                const float height = drawn.size.height;
                if (height != drawn_from) {
                    app.defer([state, height](gui::App& app) {
                        state.update(app, [&](ScrollState& s, gui::Context<ScrollState>& cx) {
                            s.content = height;
                            cx.notify();
                        });
                    });
                }
                return 0;
            },
            [](gui::Bounds, int&, gui::Window&, gui::App&) {})
            .absolute()
            .size_full());
}

}  // namespace

gui::AnyElement ScrollView::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement ScrollView::render(gui::Window& window, gui::App& app) {
    const State state = *window.use_keyed_state<State>(gui::ElementId(id_ + "-state"), [&app] {
        return app.new_entity<ScrollState>([](gui::Context<ScrollState>&) { return ScrollState{}; });
    });
    window.mark_view_rendered(state.id());
    const ScrollState now = state.read(app);
    // The content's height of the last frame decides the range.
    const float total = now.content;
    const float max_scroll = std::max(0.0f, total - height_);
    const float scroll = std::clamp(now.scroll, 0.0f, max_scroll);
    auto inner = gui::div()
                     .relative()
                     .flex_col()
                     .w(gui::percent(100))
                     .flex_none()
                     .margin({gui::px(-scroll), gui::px(0), gui::px(0), gui::px(0)});
    // While it scrolls, its content keeps clear of the bar, so that nothing under it is out of reach.
    if (max_scroll > 0)
        std::move(inner).padding({gui::px(0), gui::px(scroll_bar_width), gui::px(0), gui::px(0)});
    if (child_) std::move(inner).child(std::move(child_));
    std::move(inner).child(content_watcher(state, total));
    auto view = gui::div()
                    .id(gui::ElementId(id_))
                    .relative()
                    .flex_col()
                    .overflow_hidden()
                    .on_scroll_wheel([state, scroll, max_scroll](const gui::ScrollWheelEvent& e,
                                                                 gui::Window& w, gui::App& app) {
                        if (scroll_to(state, std::clamp(scroll - e.pixel_delta(20).y, 0.0f, max_scroll), app))
                            w.stop_propagation();
                    })
                    .child(std::move(inner));
    if (grows_) {
        std::move(view).max_h(gui::px(height_));
    } else {
        std::move(view).h(gui::px(height_));
    }
    std::move(view).child(scroll_bar(
        id_ + "-bar", {grows_ ? std::min(height_, total) : height_, total, scroll},
        [state](float offset, gui::Window&, gui::App& app) { scroll_to(state, offset, app); }, window, app));
    return std::move(view).into_element();
}

}  // namespace gui_kit
