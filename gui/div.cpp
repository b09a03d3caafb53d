#include "gui/div.hpp"

#include <cmath>

#include "gui/scroll_thumb.hpp"
#include "gui/text.hpp"

namespace gui {

namespace {

constexpr Duration tooltip_delay = std::chrono::milliseconds(500);
constexpr float drag_threshold = 2;
constexpr float scroll_line_height = 20;

Task<void> show_tooltip_after_delay(App& app, WindowId window, ActiveTooltip tooltip) {
    co_await app.timer(tooltip_delay);
    (void)app.update_window(window, [&](Window& w, App&) {
        tooltip.position = w.mouse_position();
        w.show_tooltip(std::move(tooltip));
    });
}

}  // namespace

Div&& Div::child_text(std::string content) && {
    children_.push_back(gui::text(std::move(content)));
    return std::move(*this);
}

namespace {
const Div::Extras no_extras{};
}  // namespace

const Div::Extras& Div::extras() const {
    return extras_ ? *extras_ : no_extras;
}

bool Div::interactive() const {
    const Extras& e = extras();
    return hover_ || e.active_ || e.focus_visible_ || e.group_ || !e.drag_over_.empty() ||
           !e.mouse_down_.empty() || !e.mouse_up_.empty() || !e.mouse_move_.empty() || e.click_ ||
           e.hover_listener_ || e.scroll_listener_ || e.pinch_listener_ || paint_style.cursor || e.focus_ ||
           e.tooltip_ || e.drag_ || !e.drops_.empty() || layout.overflow_x == Overflow::Scroll ||
           layout.overflow_y == Overflow::Scroll;
}

LayoutId Div::request_layout(Window& window, App& app) {
    if (id_) window.push_element_id(*id_);
    const bool styled_text = !text.empty();
    if (styled_text) window.push_text_style(text);
    const std::size_t mark = window.layout_children_mark();
    for (auto& child : children_) window.push_layout_child(child->request_layout(window, app));
    if (styled_text) window.pop_text_style();
    layout_id_ = window.request_layout_with_children(layout, mark);
    if (id_) window.pop_element_id();
    return layout_id_;
}

void Div::prepaint(Bounds bounds, Window& window, App& app) {
    const Extras& e = extras();
    bounds_ = bounds;
    hitbox_ = 0;
    if (layout.display == Display::None || !paint_style.visible) return;
    if (id_) window.push_element_id(*id_);
    const bool scrolls = layout.overflow_x == Overflow::Scroll || layout.overflow_y == Overflow::Scroll;
    // Only presses, clicks, hover listeners, tooltips, drags and scrolling keep state; a box that
    // merely restyles on hover needs none, and most boxes of a frame are of that kind or plainer.
    const bool stateful = e.active_ || e.click_ || e.hover_listener_ || e.tooltip_ || e.drag_ || scrolls;
    state_.reset();
    if (stateful && id_) {
        state_ = window.element_state<InteractiveState>(window.global_id_hash(),
                                                        [] { return InteractiveState{}; });
    } else if (stateful) {
        state_ = std::make_shared<InteractiveState>();
    }
    // A box that lost its tooltip (a button whose menu opened) must not show one that was waiting.
    if (state_ && !e.tooltip_) state_->tooltip_task = {};
    if (interactive() || occlude_ || paint_style.background) {
        hitbox_ = window.insert_hitbox(bounds, occlude_ || paint_style.background.has_value());
    }
    if (e.group_) window.push_group(*e.group_, hitbox_);
    // A box with an id keeps its state across frames: the state names the box that asked for a tooltip.
    if (e.tooltip_ && id_ && state_)
        window.claim_tooltip(reinterpret_cast<std::uintptr_t>(state_.get()), hitbox_);

    if (scrolls) {
        const Size content = window.layout_content_size(layout_id_);
        const float max_x = std::max(0.0f, content.width - bounds.size.width);
        const float max_y = std::max(0.0f, content.height - bounds.size.height);
        state_->scroll_offset.x = std::clamp(state_->scroll_offset.x, -max_x, 0.0f);
        state_->scroll_offset.y = std::clamp(state_->scroll_offset.y, -max_y, 0.0f);
    }
    const bool clips = layout.overflow_x != Overflow::Visible || layout.overflow_y != Overflow::Visible;
    if (clips) window.push_hit_mask(bounds);
    if (hitbox_) window.push_hitbox_parent(hitbox_);
    const Point origin = bounds.origin + (scrolls ? state_->scroll_offset : Point{});
    const bool styled_text = !text.empty();
    if (styled_text) window.push_text_style(text);
    if (scrolls)
        window.push_scroll_area({bounds, window.layout_content_size(layout_id_), &state_->scroll_offset,
                                 layout.overflow_x == Overflow::Scroll,
                                 layout.overflow_y == Overflow::Scroll});
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->prepaint(window.layout_bounds(window.layout_child(layout_id_, i)).offset(origin),
                               window, app);
    }
    if (scrolls) window.pop_scroll_area();
    if (styled_text) window.pop_text_style();
    if (hitbox_) window.pop_hitbox_parent();
    if (clips) window.pop_hit_mask();
    if (e.group_) window.pop_group(*e.group_);
    if (id_) window.pop_element_id();
}

void Div::paint(Window& window, App& app) {
    if (layout.display == Display::None || !paint_style.visible) return;
    const Extras& e = extras();
    if (id_) window.push_element_id(*id_);
    const bool hovered = hitbox_ && window.is_hovered(hitbox_);
    const bool focused = e.focus_ && e.focus_->is_focused(window);

    // The element's own style unless a state refines it; most boxes have none that applies.
    std::optional<PaintStyle> refined;
    std::optional<Rgba> text_color;
    auto apply = [&](const StyleRefinement& refinement) {
        if (!refined) refined = paint_style;
        refinement.apply_to(*refined);
        if (refinement.text_color) text_color = refinement.text_color;
    };
    if (hover_ && hovered) apply(*hover_);
    for (const auto& [name, refinement] : e.group_hover_) {
        if (window.group_hovered(name)) apply(refinement);
    }
    if (e.active_ && state_->pressed) apply(*e.active_);
    if (e.focus_visible_ && focused && window.focus_visible()) apply(*e.focus_visible_);
    if (auto& drag = window.active_drag(); drag && hovered) {
        for (const auto& [type, refinement] : e.drag_over_) {
            if (type == drag->type) apply(refinement);
        }
    }
    const PaintStyle& style = refined ? *refined : paint_style;
    if (e.group_) window.push_group(*e.group_, hitbox_);

    int frame_node = -1;
    if (id_ || e.role_ != Role::None || !e.label_.empty()) {
        FrameNode node;
        node.id = id_ ? id_->name() : "";
        node.global_id = window.global_id();
        node.role = e.role_;
        node.label = e.label_;
        node.value = e.value_;
        node.description = e.description_;
        node.states = e.states_;
        node.states.focused = focused;
        node.states.hovered = hovered;
        node.bounds = bounds_;
        frame_node = window.push_frame_node(std::move(node));
    }
    const bool dispatches = e.focus_ || !e.key_down_.empty() || !e.key_up_.empty() || !e.actions_.empty() ||
                            !e.key_context_.empty() || e.keeps_tab_;
    if (dispatches) {
        window.push_dispatch_node(e.focus_ ? std::optional<FocusId>(e.focus_->id()) : std::nullopt,
                                  e.key_context_);
    }
    if (e.keeps_tab_) window.keep_tab_inside();
    if (e.focus_) window.register_tab_stop(*e.focus_);
    if (style.cursor && hitbox_) window.set_cursor_style(*style.cursor, hitbox_);

    const bool layered = style.opacity < 1;
    if (layered) window.push_opacity(style.opacity);
    if (!style.shadows.empty()) window.paint_shadows(bounds_, style.radii, style.shadows);
    const bool bordered = layout.border != Edges<float>{} && style.border_color;
    if (style.background || bordered) {
        window.paint_quad(Quad{bounds_, style.background, bordered ? layout.border : Edges<float>{},
                               style.border_color.value_or(Rgba{}), style.radii});
    }
    // A copy of the text style only when a state recolours it.
    std::optional<TextStyleRefinement> recoloured;
    if (text_color) {
        recoloured = text;
        recoloured->color = text_color;
    }
    const TextStyleRefinement& paint_text = recoloured ? *recoloured : text;
    const bool styled_text = !paint_text.empty();
    if (styled_text) window.push_text_style(paint_text);
    // Listeners go in before the children's: capture runs outside-in, bubble inside-out.
    register_listeners(window, app);
    for (auto& registrar : e.actions_) registrar(window);
    const bool clips = layout.overflow_x != Overflow::Visible || layout.overflow_y != Overflow::Visible;
    if (clips) window.push_content_mask(bounds_, style.radii);
    for (auto& child : children_) child->paint(window, app);
    if (clips) window.pop_content_mask();
    if (layout.overflow_y == Overflow::Scroll)
        paint_scroll_thumb(window, app, bounds_, window.layout_content_size(layout_id_).height,
                           state_->scroll_offset.y);
    if (styled_text) window.pop_text_style();
    if (layered) window.pop_opacity();
    if (dispatches) window.pop_dispatch_node();
    if (frame_node >= 0) window.pop_frame_node();
    if (e.group_) window.pop_group(*e.group_);
    if (id_) window.pop_element_id();
}

namespace {

using SharedState = std::shared_ptr<Div::InteractiveState>;

// Keys follow the focus, not the pointer: a box needs no hitbox to hear them.
void listen_to_keys(Window& window, const Div::Extras& e) {
    for (auto& h : e.key_down_) {
        window.on_key_event([h](const KeyEvent& e, DispatchPhase phase, Window& w, App& app) {
            if (auto* down = std::get_if<KeyDownEvent>(&e); down && phase == h.phase) h.f(*down, w, app);
        });
    }
    for (auto& h : e.key_up_) {
        window.on_key_event([h](const KeyEvent& e, DispatchPhase phase, Window& w, App& app) {
            if (auto* up = std::get_if<KeyUpEvent>(&e); up && phase == h.phase) h.f(*up, w, app);
        });
    }
}

void listen_to_buttons(Window& window, const Div::Extras& e, const SharedState& state, HitboxId hitbox) {
    for (auto& l : e.mouse_down_) {
        window.on_mouse_event([l, hitbox](const MouseEvent& e, DispatchPhase phase, Window& w, App& app) {
            auto* down = std::get_if<MouseDownEvent>(&e);
            if (down && phase == l.phase && down->button == l.button && w.is_hovered(hitbox))
                l.f(*down, w, app);
        });
    }
    for (auto& l : e.mouse_up_) {
        window.on_mouse_event([l, hitbox](const MouseEvent& e, DispatchPhase phase, Window& w, App& app) {
            auto* up = std::get_if<MouseUpEvent>(&e);
            if (up && phase == l.phase && up->button == l.button && w.is_hovered(hitbox)) l.f(*up, w, app);
        });
    }
    for (auto& f : e.mouse_move_) {
        window.on_mouse_event([f, hitbox](const MouseEvent& e, DispatchPhase phase, Window& w, App& app) {
            auto* move = std::get_if<MouseMoveEvent>(&e);
            if (move && phase == DispatchPhase::Bubble && w.is_hovered(hitbox)) f(*move, w, app);
        });
    }
    if (e.active_) {
        window.on_mouse_event([state, hitbox](const MouseEvent& e, DispatchPhase phase, Window& w, App&) {
            if (auto* down = std::get_if<MouseDownEvent>(&e); down && phase == DispatchPhase::Bubble &&
                                                              down->button == MouseButton::Left &&
                                                              w.is_hovered(hitbox)) {
                state->pressed = true;
                w.refresh();
            }
            if (std::holds_alternative<MouseUpEvent>(e) && phase == DispatchPhase::Capture &&
                state->pressed) {
                state->pressed = false;
                w.refresh();
            }
        });
    }
}

void listen_to_clicks(Window& window, const Div::Extras& e, const SharedState& state, HitboxId hitbox,
                      Bounds bounds) {
    if (e.click_) {
        window.on_mouse_event([f = e.click_, state, hitbox](const MouseEvent& e, DispatchPhase phase,
                                                            Window& w, App& app) {
            if (phase != DispatchPhase::Bubble) return;
            if (auto* down = std::get_if<MouseDownEvent>(&e); down && w.is_hovered(hitbox)) {
                state->pending_click = down->position;
            } else if (auto* up = std::get_if<MouseUpEvent>(&e)) {
                const bool pending = state->pending_click.has_value();
                state->pending_click.reset();
                if (pending && w.is_hovered(hitbox)) {
                    f(ClickEvent{up->button, up->position, up->modifiers, up->click_count, false}, w, app);
                }
            }
        });
        if (e.focus_) {
            window.on_key_event([f = e.click_, focus = *e.focus_, bounds](
                                    const KeyEvent& e, DispatchPhase phase, Window& w, App& app) {
                auto* down = std::get_if<KeyDownEvent>(&e);
                if (!down || phase != DispatchPhase::Bubble || !focus.is_focused(w)) return;
                if ((down->key != "enter" && down->key != "space") || down->modifiers.any()) return;
                w.stop_propagation();
                f(ClickEvent{MouseButton::Left, bounds.center(), {}, 1, true}, w, app);
            });
        }
    }
    if (e.focus_) {
        window.on_mouse_event([focus = *e.focus_, hitbox](const MouseEvent& e, DispatchPhase phase, Window& w,
                                                          App&) {
            auto* down = std::get_if<MouseDownEvent>(&e);
            if (down && phase == DispatchPhase::Bubble && w.is_hovered(hitbox) && !w.default_prevented()) {
                w.focus(focus, false);
                // An outer focusable element must not take the focus back.
                w.prevent_default();
            }
        });
    }
}

void listen_to_hover(Window& window, const Div::Extras& e, const SharedState& state, HitboxId hitbox,
                     bool has_id) {
    // Hover styles need no listener: a change of hover redraws the window.
    if (e.hover_listener_ || e.tooltip_) {
        window.on_mouse_event(
            [hover = e.hover_listener_, tooltip = e.tooltip_, hoverable = e.tooltip_hoverable_, state,
             key = has_id ? reinterpret_cast<std::uintptr_t>(state.get()) : std::uintptr_t{0},
             hitbox](const MouseEvent& e, DispatchPhase phase, Window& w, App& app) {
                if (!std::holds_alternative<MouseMoveEvent>(e) || phase != DispatchPhase::Capture) return;
                const bool now = w.is_hovered(hitbox);
                if (now == state->hovered) return;
                state->hovered = now;
                if (hover) hover(now, w, app);
                if (tooltip) {
                    if (now && !w.active_drag()) {
                        ActiveTooltip request{tooltip, w.mouse_position(), hoverable, hitbox, key,
                                              {},      std::nullopt};
                        state->tooltip_task =
                            app.spawn(show_tooltip_after_delay(app, w.id(), std::move(request)));
                    } else {
                        state->tooltip_task = {};
                    }
                }
            });
    }
}

void listen_to_scroll_and_pinch(Window& window, const Div::Extras& e, const SharedState& state,
                                HitboxId hitbox, const LayoutStyle& layout, LayoutId layout_id, Size size) {
    const bool scrolls = layout.overflow_x == Overflow::Scroll || layout.overflow_y == Overflow::Scroll;
    if (e.scroll_listener_ || scrolls) {
        const Size content = window.layout_content_size(layout_id);
        const bool scroll_x = layout.overflow_x == Overflow::Scroll,
                   scroll_y = layout.overflow_y == Overflow::Scroll;
        window.on_mouse_event([f = e.scroll_listener_, state, hitbox, content, size, scroll_x, scroll_y](
                                  const MouseEvent& e, DispatchPhase phase, Window& w, App& app) {
            auto* wheel = std::get_if<ScrollWheelEvent>(&e);
            if (!wheel || phase != DispatchPhase::Bubble || !w.takes_wheel(hitbox)) return;
            if (f) f(*wheel, w, app);
            if (!scroll_x && !scroll_y) return;
            const Point delta = wheel->pixel_delta(scroll_line_height);
            const Point before = state->scroll_offset;
            if (scroll_x) {
                state->scroll_offset.x =
                    std::clamp(before.x + delta.x, -std::max(0.0f, content.width - size.width), 0.0f);
            }
            if (scroll_y) {
                state->scroll_offset.y =
                    std::clamp(before.y + delta.y, -std::max(0.0f, content.height - size.height), 0.0f);
            }
            if (state->scroll_offset != before) {
                w.stop_propagation();
                w.refresh();
            }
        });
    }
    if (e.pinch_listener_) {
        window.on_mouse_event(
            [f = e.pinch_listener_, hitbox](const MouseEvent& e, DispatchPhase phase, Window& w, App& app) {
                auto* pinch = std::get_if<PinchEvent>(&e);
                if (pinch && phase == DispatchPhase::Bubble && w.is_hovered(hitbox)) f(*pinch, w, app);
            });
    }
}

void listen_to_drag(Window& window, const Div::Extras& e, const SharedState& state, HitboxId hitbox,
                    Point origin) {
    if (e.drag_) {
        window.on_mouse_event([drag = *e.drag_, state, hitbox, origin](const MouseEvent& e,
                                                                       DispatchPhase phase, Window& w, App&) {
            if (phase != DispatchPhase::Bubble) return;
            if (auto* down = std::get_if<MouseDownEvent>(&e);
                down && down->button == MouseButton::Left && w.is_hovered(hitbox)) {
                state->drag_start = down->position;
            } else if (auto* move = std::get_if<MouseMoveEvent>(&e);
                       move && state->drag_start && !w.active_drag()) {
                const Point d = move->position - *state->drag_start;
                if (w.pressed_button() == MouseButton::Left && std::hypot(d.x, d.y) > drag_threshold) {
                    w.start_drag(ActiveDrag{drag.type, drag.value, drag.view, move->position,
                                            *state->drag_start - origin});
                    state->drag_start.reset();
                }
            } else if (std::holds_alternative<MouseUpEvent>(e)) {
                state->drag_start.reset();
            }
        });
    }
    for (auto& drop : e.drops_) {
        window.on_mouse_event([drop, hitbox](const MouseEvent& e, DispatchPhase phase, Window& w, App& app) {
            if (!std::holds_alternative<MouseUpEvent>(e) || phase != DispatchPhase::Bubble) return;
            auto& active = w.active_drag();
            if (!active || active->type != drop.type || !w.is_hovered(hitbox)) return;
            const auto value = active->value;
            w.cancel_drag();
            w.stop_propagation();
            drop.f(value.get(), w, app);
        });
    }
}

}  // namespace

// Listeners hear an event in the order they go in.
void Div::register_listeners(Window& window, App&) {
    const Extras& e = extras();
    listen_to_keys(window, e);
    if (!hitbox_) return;
    listen_to_buttons(window, e, state_, hitbox_);
    listen_to_clicks(window, e, state_, hitbox_, bounds_);
    listen_to_hover(window, e, state_, hitbox_, id_.has_value());
    listen_to_scroll_and_pinch(window, e, state_, hitbox_, layout, layout_id_, bounds_.size);
    if (layout.overflow_y == Overflow::Scroll)
        listen_to_scroll_thumb(window, hitbox_, bounds_, window.layout_content_size(layout_id_).height,
                               std::shared_ptr<Point>(state_, &state_->scroll_offset),
                               window.use_keyed_state<std::optional<ThumbPress>>(
                                   ElementId("scroll-thumb"), [] { return std::optional<ThumbPress>(); }));
    listen_to_drag(window, e, state_, hitbox_, bounds_.origin);
}

}  // namespace gui
