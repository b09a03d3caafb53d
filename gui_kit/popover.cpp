#include "gui_kit/popover.hpp"

#include "gui/view.hpp"
#include "gui_kit/actions.hpp"
#include "gui_kit/layers.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/theme.hpp"

namespace gui_kit {

gui::Point anchored_origin(gui::Bounds trigger, gui::Size size, Anchor anchor, float gap) {
    switch (anchor) {
        case Anchor::TopLeft:
            return {trigger.left(), trigger.bottom() + gap};
        case Anchor::TopRight:
            return {trigger.right() - size.width, trigger.bottom() + gap};
        case Anchor::BottomLeft:
            return {trigger.left(), trigger.top() - gap - size.height};
        case Anchor::BottomRight:
            return {trigger.right() - size.width, trigger.top() - gap - size.height};
    }
    return trigger.origin;
}

gui::AnyElement Popover::into_element() && {
    return gui::component(std::move(*this));
}

namespace {

using SharedState = std::shared_ptr<Popover::State>;

// Focus moves in when it opens and back when it closes, whoever opened it.
void follow_opening(gui::Window& window, Popover::State& state, bool is_open) {
    if (is_open && !state.was_open) {
        // A press on the trigger may have focused it (a button does); the focus goes back to where
        // it was before, so the view that had the keys keeps them once the popover closes.
        state.focus_before = state.focus_at_press ? *state.focus_at_press : window.focused();
        window.focus(state.focus);
    } else if (!is_open && state.was_open) {
        if (state.focus.contains_focused(window) || window.focused() == state.focus.id() ||
            !window.focused()) {
            if (state.focus_before) {
                window.focus(gui::FocusHandle(*state.focus_before));
            } else {
                window.blur();
            }
        }
        state.focus_before.reset();
        state.by_keyboard = false;
    }
    state.was_open = is_open;
    state.focus_at_press.reset();
}

// The open content, placed at its anchor beside the trigger or at the pointer.
std::unique_ptr<PlacedLayer> content_layer(const SharedState& state, const ClosePopover& close,
                                           gui::AnyElement content, const std::string& id, bool bare,
                                           Anchor anchor, bool at_pointer, gui::App& app) {
    auto body =
        gui::div()
            .id(gui::ElementId(id + "-content"))
            .key_context(std::string(popover_context))
            .on_action<Cancel>([close](const Cancel&, gui::Window& w, gui::App& app) { close(w, app); })
            .occlude()
            .child(std::move(content));
    if (!bare) {
        std::move(body)
            .track_focus(state->focus)
            .flex_col()
            .p(gui::px(8))
            .bg(theme_color(app, "popover.background"))
            .text_color(theme_color(app, "popover.foreground"))
            .border(1)
            .border_color(theme_color(app, "border"))
            .rounded(8)
            .shadow(popover_shadows(app));
    }
    // A press outside both the content and the trigger closes it; the trigger toggles itself.
    gui::MouseListener outside = [state, close](const gui::MouseEvent& e, gui::DispatchPhase phase,
                                                gui::Window& w, gui::App& app) {
        auto* down = std::get_if<gui::MouseDownEvent>(&e);
        if (!down || phase != gui::DispatchPhase::Capture) return;
        if (state->content_bounds->contains(down->position) ||
            state->trigger_bounds->contains(down->position))
            return;
        for (const auto& b : *state->inside) {
            if (b && b->contains(down->position)) return;
        }
        close(w, app);
    };
    auto probe = std::make_unique<BoundsProbe>(std::move(body).into_element(), state->content_bounds,
                                               std::move(outside));
    return std::make_unique<PlacedLayer>(
        std::move(probe), [state, anchor, at_pointer](gui::Size size, gui::Window&) {
            if (at_pointer) return anchored_origin({state->pointer, {0, 0}}, size, anchor, 0);
            return anchored_origin(*state->trigger_bounds, size, anchor);
        });
}

}  // namespace

gui::AnyElement Popover::render(gui::Window& window, gui::App& app) {
    auto state = window.use_keyed_state<State>(gui::ElementId(id_ + "-state"), [&] {
        State s;
        s.focus = app.new_focus_handle();
        return s;
    });
    const bool controlled = open_.has_value();
    const bool is_open = controlled ? *open_ : state->open;

    follow_opening(window, *state, is_open);

    auto on_change = on_open_change_;
    auto set_open = [state, controlled, on_change](bool open, gui::Window& w, gui::App& app) {
        if (!controlled) {
            if (state->open == open) return;
            state->open = open;
            w.refresh();
        }
        if (on_change) on_change(open, w, app);
    };
    ClosePopover close = [set_open](gui::Window& w, gui::App& app) { set_open(false, w, app); };

    const gui::MouseButton button = button_;
    // The trigger listens by position: its own children (a button) lie above its hitbox.
    auto trigger_bounds = state->trigger_bounds;
    gui::MouseListener toggle = [state, set_open, is_open, button, trigger_bounds](
                                    const gui::MouseEvent& e, gui::DispatchPhase phase, gui::Window& w,
                                    gui::App& app) {
        auto* down = std::get_if<gui::MouseDownEvent>(&e);
        if (!down || down->button != button || !trigger_bounds->contains(down->position)) return;
        // The capture pass runs before anything inside the trigger takes the focus.
        if (phase == gui::DispatchPhase::Capture) {
            if (!is_open) state->focus_at_press = w.focused();
            return;
        }
        state->pointer = down->position;
        state->by_keyboard = false;
        set_open(!is_open, w, app);
    };
    auto trigger_box = gui::div().id(gui::ElementId(id_ + "-trigger")).expanded(is_open);
    // A menu at the pointer opens from the keyboard at the trigger's middle, when the focus is inside.
    if (at_pointer_ && !is_open)
        (void)std::move(trigger_box)
            .on_action<OpenContextMenu>(
                [state, set_open, trigger_bounds](const OpenContextMenu&, gui::Window& w, gui::App& app) {
                    state->focus_at_press = w.focused();
                    state->pointer = trigger_bounds->center();
                    set_open(true, w, app);
                });
    if (opens_from_keys_ && !is_open)
        (void)std::move(trigger_box)
            .key_context(std::string(menu_trigger_context))
            .on_action<OpenMenu>([state, set_open](const OpenMenu&, gui::Window& w, gui::App& app) {
                state->focus_at_press = w.focused();
                state->by_keyboard = true;
                set_open(true, w, app);
            });
    if (trigger_) std::move(trigger_box).child(trigger_(is_open, window, app));
    auto wrapper = gui::div().relative().flex_none().child(gui::AnyElement(std::make_unique<BoundsProbe>(
        std::move(trigger_box).into_element(), state->trigger_bounds, std::move(toggle))));

    if (is_open && content_) {
        state->inside->clear();
        PopoverHandle handle{close, state->focus, state->focus_before, state->inside, state->by_keyboard};
        auto placed =
            content_layer(state, close, content_(handle, window, app), id_, bare_, anchor_, at_pointer_, app);
        std::move(wrapper).child(gui::deferred(gui::AnyElement(std::move(placed))).priority(1));
    }
    return std::move(wrapper).into_element();
}

}  // namespace gui_kit
