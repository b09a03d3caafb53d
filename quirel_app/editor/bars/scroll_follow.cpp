#include "quirel_app/editor/bars/scroll_follow.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <variant>

#include "gui/events.hpp"
#include "gui/window.hpp"

namespace quirel_app::editor::bars {

namespace {

// Pixels a wheel's notch moves the row, as for other scrolling boxes.
constexpr float kWheelLine = 20;

struct Followed {
    std::optional<std::uint64_t> key;
};

// Moves the row's scroll offset between its layout and the prepaint that places its children, so
// the child shows in the same frame.
class FollowChild final : public gui::Element {
  public:
    FollowChild(gui::Div row, std::optional<std::size_t> child, std::uint64_t key,
                std::shared_ptr<FollowedView> view)
        : row_(std::move(row)), child_(child), key_(key), view_(std::move(view)) {}

    gui::LayoutId request_layout(gui::Window& window, gui::App& app) override {
        layout_ = row_.request_layout(window, app);
        return layout_;
    }

    void prepaint(gui::Bounds bounds, gui::Window& window, gui::App& app) override {
        if (const auto& id = row_.element_id()) {
            const auto followed = window.use_keyed_state<Followed>(gui::ElementId(id->name() + "-followed"),
                                                                   [] { return Followed{}; });
            if (followed->key != key_) {
                followed->key = key_;
                scroll_to_child(window, *id, bounds.size.width);
            }
        }
        row_.prepaint(bounds, window, app);
        // Over the row's own children too, which occlude the row's hitbox with their fills; under
        // whatever is drawn later above the row.
        wheel_ = {window.insert_hitbox(bounds, false), bounds.size.width,
                  window.layout_content_size(layout_).width, nullptr};
        if (const auto& id = row_.element_id())
            wheel_.state = window.use_keyed_state<gui::Div::InteractiveState>(
                *id, [] { return gui::Div::InteractiveState{}; });
        if (view_ && wheel_.state)
            window.prepaint_effect(
                [&view = view_, &state = wheel_.state, width = bounds.size.width](gui::Window& w, gui::App&) {
                    view->scroll = state;
                    view->width = width;
                    const float shown_from = -state->scroll_offset.x;
                    if (shown_from < view->built_from || shown_from + width > view->built_to) w.refresh();
                });
    }

    void paint(gui::Window& window, gui::App& app) override {
        row_.paint(window, app);
        if (!wheel_.state) return;
        window.on_mouse_event(
            [wheel = wheel_](const gui::MouseEvent& e, gui::DispatchPhase phase, gui::Window& w, gui::App&) {
                const auto* turn = std::get_if<gui::ScrollWheelEvent>(&e);
                if (!turn || phase != gui::DispatchPhase::Bubble || !w.is_hovered(wheel.hitbox)) return;
                // A plain wheel turns only up and down: here it moves the row across.
                const gui::Point delta = turn->pixel_delta(kWheelLine);
                if (delta.x != 0 || delta.y == 0) return;
                const float before = wheel.state->scroll_offset.x;
                wheel.state->scroll_offset.x =
                    std::clamp(before + delta.y, -std::max(0.0f, wheel.content - wheel.width), 0.0f);
                if (wheel.state->scroll_offset.x != before) {
                    w.stop_propagation();
                    w.refresh();
                }
            });
    }

  private:
    void scroll_to_child(gui::Window& window, const gui::ElementId& id, float width) {
        if (!child_) return;
        const gui::Bounds child = window.layout_bounds(window.layout_child(layout_, *child_));
        auto state = window.use_keyed_state<gui::Div::InteractiveState>(
            id, [] { return gui::Div::InteractiveState{}; });
        const float shown_from = -state->scroll_offset.x;
        const float left = child.origin.x;
        const float right = left + child.size.width;
        if (left >= shown_from && right <= shown_from + width) return;
        // The row clamps the offset to its content when it is placed.
        state->scroll_offset.x = -(left + child.size.width / 2 - width / 2);
    }

    struct Wheel {
        gui::HitboxId hitbox = 0;
        float width = 0;
        float content = 0;
        std::shared_ptr<gui::Div::InteractiveState> state;
    };

    gui::Div row_;
    std::optional<std::size_t> child_;
    std::uint64_t key_;
    std::shared_ptr<FollowedView> view_;
    gui::LayoutId layout_{};
    Wheel wheel_;
};

}  // namespace

gui::AnyElement follow_child(gui::Div row, std::optional<std::size_t> child, std::uint64_t key,
                             std::shared_ptr<FollowedView> view) {
    return std::make_unique<FollowChild>(std::move(row), child, key, std::move(view));
}

}  // namespace quirel_app::editor::bars
