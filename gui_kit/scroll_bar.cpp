#include "gui_kit/scroll_bar.hpp"

#include <memory>
#include <optional>
#include <variant>

#include "gui/div.hpp"
#include "gui_kit/layers.hpp"
#include "gui_kit/theme.hpp"

namespace gui_kit {

namespace {

constexpr float thumb_width = gui::scroll_thumb_width;
constexpr float thumb_inset = gui::scroll_thumb_inset;
// The track is wider than the thumb where there is room, so the pointer need not find a 6 px line.

// A drag of the thumb: where the pointer and the offset were at the press; none while not dragging.
struct ThumbDrag {
    std::optional<float> pressed_y;
    float pressed_offset = 0;
};

// The drag goes on wherever the pointer goes until its button is let go.
gui::MouseListener follow_drag(std::shared_ptr<ThumbDrag> drag, ScrollExtent extent, ScrollTo scroll_to) {
    return [drag = std::move(drag), extent, scroll_to = std::move(scroll_to)](
               const gui::MouseEvent& e, gui::DispatchPhase phase, gui::Window& w, gui::App& app) {
        if (!drag->pressed_y || phase != gui::DispatchPhase::Capture) return;
        if (const auto* move = std::get_if<gui::MouseMoveEvent>(&e)) {
            // The release went elsewhere, out of the window.
            if (move->pressed_button != gui::MouseButton::Left) return drag->pressed_y.reset();
            scroll_to(
                gui::dragged_scroll_offset(extent, drag->pressed_offset, move->position.y - *drag->pressed_y),
                w, app);
            w.stop_propagation();
        } else if (std::holds_alternative<gui::MouseUpEvent>(e)) {
            drag->pressed_y.reset();
        }
    };
}

}  // namespace

gui::AnyElement scroll_bar(const std::string& id, ScrollExtent extent, ScrollTo scroll_to,
                           gui::Window& window, gui::App& app, float width) {
    if (extent.greatest() <= 0 || extent.view <= 0) return gui::div().absolute().into_element();
    auto drag = window.use_keyed_state<ThumbDrag>(gui::ElementId(id + "-drag"), [] { return ThumbDrag{}; });
    auto track_bounds = std::make_shared<gui::Bounds>();
    const gui::ScrollThumb thumb = gui::scroll_thumb(extent);
    // The thumb is pressed to drag it; the track around it, to go a page towards the press.
    auto grip = [drag, extent](const gui::MouseDownEvent& down, gui::Window& w, gui::App&) {
        w.stop_propagation();
        *drag = ThumbDrag{down.position.y, extent.offset};
    };
    auto page = [extent, track_bounds, scroll_to](const gui::MouseDownEvent& down, gui::Window& w,
                                                  gui::App& app) {
        w.stop_propagation();
        scroll_to(gui::paged_scroll_offset(extent, down.position.y - track_bounds->top()), w, app);
    };
    auto track = gui::div()
                     .id(gui::ElementId(id))
                     .absolute()
                     .top(gui::px(0))
                     .right(gui::px(0))
                     .w(gui::px(std::max(width, thumb_width + thumb_inset)))
                     .h(gui::px(extent.view))
                     .on_mouse_down(gui::MouseButton::Left, std::move(page))
                     .child(gui::div()
                                .id(gui::ElementId(id + "-thumb"))
                                .absolute()
                                .right(gui::px(thumb_inset))
                                .top(gui::px(thumb.top))
                                .w(gui::px(thumb_width))
                                .h(gui::px(thumb.height))
                                .rounded(3)
                                .bg(theme_color(app, "scrollbar.thumb.background"))
                                .on_mouse_down(gui::MouseButton::Left, std::move(grip)));
    return gui::AnyElement(
        std::make_unique<BoundsProbe>(std::move(track).into_element(), track_bounds,
                                      follow_drag(std::move(drag), extent, std::move(scroll_to))));
}

}  // namespace gui_kit
