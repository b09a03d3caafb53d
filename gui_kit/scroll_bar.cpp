#include "gui_kit/scroll_bar.hpp"

#include <memory>
#include <optional>
#include <variant>

#include "gui/div.hpp"
#include "gui_kit/layers.hpp"
#include "gui_kit/theme.hpp"

namespace gui_kit {

namespace {

constexpr float thumb_width = 6;
constexpr float thumb_inset = 2;  // from the right edge
constexpr float least_thumb = 16;
// The track is wider than the thumb where there is room, so the pointer need not find a 6 px line.

struct Thumb {
    float top = 0;
    float height = 0;
};

Thumb thumb_of(const ScrollExtent& extent) {
    const float height = std::max(least_thumb, extent.view * extent.view / extent.content);
    const float greatest = extent.greatest();
    const float offset = std::clamp(extent.offset, 0.0f, greatest);
    return {greatest > 0 ? (extent.view - height) * offset / greatest : 0, height};
}

// A drag of the thumb: where the pointer and the offset were at the press; none while not dragging.
struct ThumbDrag {
    std::optional<float> pressed_y;
    float pressed_offset = 0;
};

// The drag goes on wherever the pointer goes until its button is let go.
gui::MouseListener follow_drag(std::shared_ptr<ThumbDrag> drag, ScrollExtent extent, float travel,
                               ScrollTo scroll_to) {
    return [drag = std::move(drag), extent, travel, scroll_to = std::move(scroll_to)](
               const gui::MouseEvent& e, gui::DispatchPhase phase, gui::Window& w, gui::App& app) {
        if (!drag->pressed_y || phase != gui::DispatchPhase::Capture) return;
        if (const auto* move = std::get_if<gui::MouseMoveEvent>(&e)) {
            // The release went elsewhere, out of the window.
            if (move->pressed_button != gui::MouseButton::Left) return drag->pressed_y.reset();
            const float moved = move->position.y - *drag->pressed_y;
            const float offset = drag->pressed_offset + (travel > 0 ? moved * extent.greatest() / travel : 0);
            scroll_to(std::clamp(offset, 0.0f, extent.greatest()), w, app);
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
    const Thumb thumb = thumb_of(extent);
    // The thumb is pressed to drag it; the track around it, to go a page towards the press.
    auto grip = [drag, extent](const gui::MouseDownEvent& down, gui::Window& w, gui::App&) {
        w.stop_propagation();
        *drag = ThumbDrag{down.position.y, extent.offset};
    };
    auto page = [extent, thumb, track_bounds, scroll_to](const gui::MouseDownEvent& down, gui::Window& w,
                                                         gui::App& app) {
        w.stop_propagation();
        const float y = down.position.y - track_bounds->top();
        const float step = y < thumb.top ? -extent.view : extent.view;
        scroll_to(std::clamp(extent.offset + step, 0.0f, extent.greatest()), w, app);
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
    return gui::AnyElement(std::make_unique<BoundsProbe>(
        std::move(track).into_element(), track_bounds,
        follow_drag(std::move(drag), extent, extent.view - thumb.height, std::move(scroll_to))));
}

}  // namespace gui_kit
