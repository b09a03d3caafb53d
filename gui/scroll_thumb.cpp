#include "gui/scroll_thumb.hpp"

#include <variant>

#include "gui/app.hpp"
#include "gui/scene.hpp"

namespace gui {

namespace {

constexpr float least_thumb = 16;
// The strip that takes presses: the thumb and its inset on both sides, over content that has no room
// kept for it.
constexpr float press_strip = scroll_thumb_width + 2 * scroll_thumb_inset;

}  // namespace

ScrollThumb scroll_thumb(const ScrollExtent& extent) {
    const float height = std::max(least_thumb, extent.view * extent.view / extent.content);
    const float greatest = extent.greatest();
    const float offset = std::clamp(extent.offset, 0.0f, greatest);
    return {greatest > 0 ? (extent.view - height) * offset / greatest : 0, height};
}

float dragged_scroll_offset(const ScrollExtent& extent, float pressed_offset, float moved) {
    const float travel = extent.view - scroll_thumb(extent).height;
    const float offset = pressed_offset + (travel > 0 ? moved * extent.greatest() / travel : 0);
    return std::clamp(offset, 0.0f, extent.greatest());
}

float paged_scroll_offset(const ScrollExtent& extent, float y) {
    const float step = y < scroll_thumb(extent).top ? -extent.view : extent.view;
    return std::clamp(extent.offset + step, 0.0f, extent.greatest());
}

void paint_scroll_thumb(Window& window, App& app, Bounds view, float content, float offset) {
    const ScrollExtent extent{view.size.height, content, -offset};
    if (extent.greatest() <= 0 || extent.view <= 0) return;
    const ScrollThumb thumb = scroll_thumb(extent);
    const Rgba color =
        app.has_global<ScrollBarLook>() ? app.global<ScrollBarLook>().thumb : ScrollBarLook{}.thumb;
    const Bounds box{{view.right() - scroll_thumb_inset - scroll_thumb_width, view.top() + thumb.top},
                     {scroll_thumb_width, thumb.height}};
    window.paint_quad(Quad{box, Background(color), {}, {}, Corners<float>{3, 3, 3, 3}});
}

void listen_to_scroll_thumb(Window& window, HitboxId hitbox, Bounds view, float content,
                            std::shared_ptr<Point> offset, std::shared_ptr<std::optional<ThumbPress>> press) {
    if (content <= view.size.height || view.size.height <= 0) {
        press->reset();
        return;
    }
    window.on_mouse_event([hitbox, view, content, offset = std::move(offset), press = std::move(press)](
                              const MouseEvent& e, DispatchPhase phase, Window& w, App&) {
        const ScrollExtent extent{view.size.height, content, -offset->y};
        const auto scroll_to = [&](float to) {
            if (to == extent.offset) return;
            offset->y = -to;
            w.refresh();
        };
        // A press goes to what lies under it first, a field's own bar inside the box among them; the
        // drag it starts is followed before anything else hears the pointer.
        if (const auto* down = std::get_if<MouseDownEvent>(&e); down && phase == DispatchPhase::Bubble) {
            if (down->button != MouseButton::Left || !w.takes_wheel(hitbox) ||
                !view.contains(down->position) || down->position.x < view.right() - press_strip)
                return;
            w.stop_propagation();
            const float y = down->position.y - view.top();
            if (scroll_thumb(extent).holds(y)) {
                *press = ThumbPress{down->position.y, extent.offset};
            } else {
                scroll_to(paged_scroll_offset(extent, y));
            }
            return;
        }
        if (phase != DispatchPhase::Capture || !*press) return;
        if (const auto* move = std::get_if<MouseMoveEvent>(&e)) {
            // The release went elsewhere, out of the window.
            if (move->pressed_button != MouseButton::Left) return press->reset();
            w.stop_propagation();
            scroll_to(dragged_scroll_offset(extent, (*press)->offset, move->position.y - (*press)->y));
        } else if (std::holds_alternative<MouseUpEvent>(e)) {
            press->reset();
            w.stop_propagation();
        }
    });
}

}  // namespace gui
