#include "ui/components/slider/slider.hpp"

#include <fmt/format.h>

#include <memory>

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui_kit/actions.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/text_input.hpp"
#include "texts/ui_catalogue.hpp"
#include "ui/decoration.hpp"
#include "ui/focus.hpp"
#include "ui/number.hpp"
#include "ui/palette.hpp"
#include "ui/text_preset.hpp"

namespace ui::components::slider {
namespace {

using gui::px;

struct StateCell {
    gui::Entity<State> entity;
};
// The track's rectangle as last laid out; empty until then.
struct TrackCell {
    BoundsCell rect = std::make_shared<std::optional<gui::Bounds>>();
};

// What the typed-entry handlers need of one render.
struct Entry {
    std::shared_ptr<const Setter> setter;
    gui::Entity<State> state;
    std::optional<std::string> unit;

    // Ends the entry; with `commit` the typed text goes to the owner when it reads as a number.
    void finish(bool commit, gui::Window& window, gui::App& app) const {
        const auto field = state.read(app).editing_field;
        if (!field) return;
        if (commit) {
            const std::string typed = field->read(app).text();
            if (auto number = evaluate_number_text(typed, unit, setter->value))
                setter->commit_value(*number, window, app);
        }
        state.update(app, [](State& s, gui::Context<State>&) { s.editing_field.reset(); });
        window.refresh();
    }
};

// The kit's input inside the entry's own box: its border and padding fall outside a clip, so only
// its text and caret show.
gui::AnyElement compact_input(const gui::Entity<gui_kit::InputState>& field) {
    using gui_kit::input_padding_x, gui_kit::input_padding_y, gui_kit::input_line_height;
    const float inner_height = 24 - 2;
    const float outer_height = input_line_height + 2 * input_padding_y + 2;
    return gui::div()
        .w(gui::percent(100))
        .h(px(inner_height))
        .overflow_hidden()
        .flex_col()
        .child(gui::div()
                   .flex_col()
                   .margin({px(-(outer_height - inner_height) / 2), px(-(input_padding_x + 1)), px(0),
                            px(-(input_padding_x + 1))})
                   .child(gui_kit::TextInput("entry-input", field)))
        .into_element();
}

std::function<gui::AnyElement(gui::Window&, gui::App&)> title_tip(std::string title) {
    tooltip::TipTexts texts;
    texts.title = std::move(title);
    return tooltip::tip_tooltip(std::move(texts));
}

gui::Background rail_paint(TrackStyle style, const UiPalette& palette) {
    switch (style) {
        case TrackStyle::CoolToWarm:
            return gui::LinearGradient{90, gui::hsla(0.58f, 0.75f, 0.55f, 1),
                                       gui::hsla(0.14f, 0.90f, 0.55f, 1)};
        case TrackStyle::GreenToMagenta:
            return gui::LinearGradient{90, gui::hsla(0.33f, 0.65f, 0.45f, 1),
                                       gui::hsla(0.86f, 0.70f, 0.55f, 1)};
        case TrackStyle::Plain:
            break;
    }
    return palette.subtle;
}

// Puts the slider back at its default.
gui::AnyElement reset_button(const std::shared_ptr<const Setter>& setter, double default_value,
                             const std::string& id, const UiPalette& palette) {
    const std::string reset_text(texts::current_texts<texts::UiCatalogue>().reset);
    return gui::div()
        .id("reset")
        .size(px(22))
        .flex_none()
        .rounded(4)
        .flex()
        .items_center()
        .justify_center()
        .cursor_pointer()
        .role(gui::Role::Button)
        .label(reset_text)
        .tooltip(title_tip(reset_text))
        .text_color(palette.muted)
        .opacity(0)
        .group_hover(fmt::format("slider-{}", id), gui::style().with_opacity(1))
        .hover(gui::style().text(palette.text).bg(palette.hover))
        .on_click([setter, default_value](const gui::ClickEvent&, gui::Window& w, gui::App& app) {
            setter->commit_value(default_value, w, app);
        })
        .child(gui_kit::icon("icons/rotate-ccw.svg", 14))
        .into_element();
}

// The typed entry in the value's place: Enter takes it, Escape leaves it.
gui::AnyElement entry_box(const Entry& entry, const gui::Entity<gui_kit::InputState>& editing,
                          const UiPalette& palette) {
    return apply_text_preset(gui::div(), text_12_16_400)
        .id("entry")
        .w(px(64))
        .h(px(24))
        .flex_none()
        .p_x(px(6))
        .rounded(4)
        .border(1)
        .border_color(palette.accent)
        .bg(palette.card)
        .on_key_down(
            [entry](const gui::KeyDownEvent& e, gui::Window& w, gui::App& app) {
                if (e.key != "enter" && e.key != "escape") return;
                w.stop_propagation();
                entry.finish(e.key == "enter", w, app);
            },
            gui::DispatchPhase::Capture)
        // A command of the window around, run from the entry, sees the typed value taken, as Enter takes it.
        .on_action<gui_kit::Apply>(
            [entry](const gui_kit::Apply&, gui::Window& w, gui::App& app) { entry.finish(true, w, app); },
            gui::DispatchPhase::Capture)
        .child(compact_input(editing))
        .into_element();
}

// The value as text; a click on it opens the typed entry.
gui::AnyElement value_button(const gui::Entity<State>& state, const std::string& number_text,
                             const std::string& value_text, const UiPalette& palette) {
    const std::string hint(texts::current_texts<texts::UiCatalogue>().number_field_hint);
    return apply_text_preset(gui::div(), {12, 16, 400, true})
        .id("value")
        .h(px(22))
        .min_w(px(42))
        .flex_none()
        .p_x(px(6))
        .rounded(4)
        .flex_row()
        .items_center()
        .justify(gui::Justify::End)
        .text_color(palette.secondary_text)
        .cursor_pointer()
        .tooltip(title_tip(hint))
        .role(gui::Role::Button)
        .label(fmt::format("{}: {}", hint, value_text))
        .hover(gui::style().text(palette.text).bg(palette.subtle))
        .on_click([state, number_text](const gui::ClickEvent&, gui::Window& w, gui::App& app) {
            auto field = app.new_entity<gui_kit::InputState>([&](gui::Context<gui_kit::InputState>& cx) {
                gui_kit::InputState input(cx.app());
                input.set_text(number_text);
                return input;
            });
            w.focus(field.read(app).focus);
            state.update(app, [&](State& s, gui::Context<State>&) { s.editing_field = field; });
            w.refresh();
        })
        .child_text(value_text)
        .into_element();
}

// The default's mark, the fill from it to the value, and the thumb.
void add_track_marks(gui::Div& track, const Slider& slider, const UiPalette& palette) {
    const float f_value = track_fraction(slider.value, slider.min, slider.max);
    const float f_default = track_fraction(slider.default_value, slider.min, slider.max);
    const bool default_inside = slider.min < slider.default_value && slider.default_value < slider.max;
    if (default_inside) {
        std::move(track).child(decoration(gui::div()
                                              .id("default-mark")
                                              .absolute()
                                              .left(gui::percent(f_default * 100))
                                              .top(px(4))
                                              .w(px(1))
                                              .h(px(10))
                                              .bg(palette.strong_border)));
    }
    if (slider.track_style == TrackStyle::Plain) {
        const float lo = default_inside ? std::min(f_default, f_value) : 0;
        const float hi = default_inside ? std::max(f_default, f_value) : f_value;
        std::move(track).child(decoration(gui::div()
                                              .id("fill")
                                              .absolute()
                                              .top(px(7))
                                              .left(gui::percent(lo * 100))
                                              .w(gui::percent((hi - lo) * 100))
                                              .h(px(4))
                                              .rounded(4)
                                              .bg(palette.secondary_text)));
    }
    std::move(track).child(decoration(gui::div()
                                          .id("thumb")
                                          .absolute()
                                          .left(gui::percent(f_value * 100))
                                          .margin({px(0), px(0), px(0), px(-8)})
                                          .top(px(1))
                                          .size(px(16))
                                          .rounded(9999)
                                          .bg(palette.slider_thumb)
                                          .shadow({gui::BoxShadow{palette.slider_ring, {0, 0}, 0, 1},
                                                   gui::BoxShadow{palette.slider_shadow, {0, 1}, 3, 0}})));
}

// While the thumb is dragged, the pointer anywhere moves it, until the button is let go.
gui::AnyElement drag_hook(const std::shared_ptr<const Setter>& setter, const gui::Entity<State>& state,
                          const BoundsCell& track_rect) {
    return paint_hook([setter, state, track_rect](gui::Window& window, gui::App&) {
        window.on_mouse_event([setter, state, track_rect](const gui::MouseEvent& e, gui::DispatchPhase phase,
                                                          gui::Window& w, gui::App& app) {
            if (phase != gui::DispatchPhase::Capture) return;
            if (auto* move = std::get_if<gui::MouseMoveEvent>(&e)) {
                if (move->pressed_button == gui::MouseButton::Left && *track_rect)
                    setter->commit_value(setter->value_at(move->position.x, **track_rect), w, app);
            } else if (auto* up = std::get_if<gui::MouseUpEvent>(&e);
                       up && up->button == gui::MouseButton::Left) {
                state.update(app, [](State& s, gui::Context<State>&) { s.dragging = false; });
                w.refresh();
            }
        });
    });
}

}  // namespace

gui::AnyElement Slider::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement Slider::render(gui::Window& window, gui::App& app) {
    const UiPalette& palette = ui_palette(app);
    const gui::FocusHandle focus = keyed_focus_handle(gui::ElementId(id), window, app);
    const gui::Entity<State> state =
        window
            .use_keyed_state<StateCell>(
                gui::ElementId(fmt::format("{}-state", id)),
                [&] {
                    return StateCell{app.new_entity<State>([](gui::Context<State>&) { return State{}; })};
                })
            ->entity;
    const auto track_rect = window
                                .use_keyed_state<TrackCell>(gui::ElementId(fmt::format("{}-track", id)),
                                                            [] { return TrackCell{}; })
                                ->rect;
    const auto setter = std::make_shared<const Setter>(Setter{on_change, min, max, step, value});
    const Entry entry{setter, state, unit};

    // The user clicked elsewhere: what was typed counts. The owner hears of it once this render is
    // over, since the owner may be the view being rendered.
    if (const auto& field = state.read(app).editing_field;
        field && !field->read(app).focus.is_focused(window)) {
        app.defer([entry, id = window.id()](gui::App& app) {
            (void)app.update_window(id, [&](gui::Window& w, gui::App& a) { entry.finish(true, w, a); });
        });
    }
    const auto editing = state.read(app).editing_field;
    const bool committing_entry = editing && !editing->read(app).focus.is_focused(window);

    const std::string number_text = format_decimal(value, decimals);
    const std::string value_text = unit ? fmt::format("{} {}", number_text, *unit) : number_text;

    auto header = gui::div().flex_row().items_center().gap(px(6));
    auto label_box = apply_text_preset(gui::div().id("label").grow().shrink(1).min_w(px(0)), text_13_18_400)
                         .text_color(palette.text)
                         .child_text(label);
    if (label_tip) std::move(label_box).tooltip(tooltip::tip_tooltip(*label_tip));
    std::move(header).child(std::move(label_box));

    if (std::fabs(value - default_value) > value_epsilon)
        std::move(header).child(reset_button(setter, default_value, id, palette));

    if (editing && !committing_entry) {
        std::move(header).child(entry_box(entry, *editing, palette));
    } else {
        std::move(header).child(value_button(state, number_text, value_text, palette));
    }

    auto track =
        gui::div()
            .id("track")
            .w(gui::percent(100))
            .h(px(18))
            .rounded(4)
            .relative()
            .cursor_pointer()
            .role(gui::Role::Slider)
            .label(label)
            .value(value_text)
            .track_focus(focus)
            .focus_visible(gui::style().shadow({gui::BoxShadow{palette.surface, {0, 0}, 0, 2},
                                                gui::BoxShadow{palette.focus_ring, {0, 0}, 0, 4}}))
            .on_mouse_down(gui::MouseButton::Left,
                           [setter, state, track_rect, focus, default_value = default_value](
                               const gui::MouseDownEvent& e, gui::Window& w, gui::App& app) {
                               w.prevent_default();
                               w.focus(focus);
                               if (e.click_count > 1) {
                                   setter->commit_value(default_value, w, app);
                                   return;
                               }
                               if (*track_rect)
                                   setter->commit_value(setter->value_at(e.position.x, **track_rect), w, app);
                               state.update(app, [](State& s, gui::Context<State>&) { s.dragging = true; });
                               w.refresh();
                           })
            .on_key_down([setter, focus](const gui::KeyDownEvent& e, gui::Window& w, gui::App& app) {
                if (!focus.is_focused(w)) return;
                const double increment = setter->step * (e.modifiers.shift ? 10 : 1);
                double candidate;
                if (e.key == "left" || e.key == "down") {
                    candidate = setter->value - increment;
                } else if (e.key == "right" || e.key == "up") {
                    candidate = setter->value + increment;
                } else if (e.key == "home") {
                    candidate = setter->min;
                } else if (e.key == "end") {
                    candidate = setter->max;
                } else {
                    return;
                }
                w.stop_propagation();
                setter->commit_value(candidate, w, app);
            })
            .child(bounds_recorder(track_rect))
            .child(decoration(
                gui::div().id("rail").absolute().top(px(7)).left(px(0)).right(px(0)).h(px(4)).rounded(4).bg(
                    rail_paint(track_style, palette))));
    add_track_marks(track, *this, palette);
    if (state.read(app).dragging) std::move(track).child(drag_hook(setter, state, track_rect));

    return gui::div()
        .id(gui::ElementId(id))
        .group(fmt::format("slider-{}", id))
        .w(gui::percent(100))
        .flex_col()
        .gap(px(2))
        .child(std::move(header))
        .child(std::move(track))
        .into_element();
}

}  // namespace ui::components::slider
