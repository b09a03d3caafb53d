#include "gui_kit/text_input.hpp"

#include <algorithm>
#include <cmath>

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/input_handler.hpp"
#include "gui/text.hpp"
#include "gui/text_system.hpp"
#include "gui/view.hpp"
#include "gui_kit/actions.hpp"
#include "gui_kit/layers.hpp"
#include "gui_kit/theme.hpp"

namespace gui_kit {

namespace {

using Entity = gui::Entity<InputState>;

// Applies an edit and emits Change when the text changed.
template <typename F>
void edit(gui::App& app, const Entity& entity, F&& f) {
    entity.update(app, [&](InputState& s, gui::Context<InputState>& cx) {
        const std::string before = s.edit.text;
        f(s, cx);
        s.marked.clear();
        if (s.edit.text != before) cx.emit(InputEvent{InputEvent::Kind::Change});
        cx.notify();
    });
}

// Typed text and the input method's composition reach the state through this.
class Handler final : public gui::InputHandler {
  public:
    Handler(gui::App& app, Entity entity) : app_(app), entity_(std::move(entity)) {}
    void insert_text(std::string_view text) override {
        edit(app_, entity_, [&](InputState& s, auto&) {
            std::string clean(text);
            if (!s.multi_line()) std::erase(clean, '\n');
            s.edit.replace_selection(clean);
        });
    }
    void set_marked_text(std::string_view text, int) override {
        entity_.update(app_, [&](InputState& s, gui::Context<InputState>& cx) {
            s.marked = std::string(text);
            cx.notify();
        });
    }
    void unmark_text() override {
        entity_.update(app_, [&](InputState& s, gui::Context<InputState>& cx) {
            s.marked.clear();
            cx.notify();
        });
    }

  private:
    gui::App& app_;
    Entity entity_;
};

// Hands text input for the focus to the handler while it paints.
class InputRegistrar final : public gui::Element {
  public:
    InputRegistrar(gui::FocusHandle focus, std::shared_ptr<gui::InputHandler> handler)
        : focus_(std::move(focus)), handler_(std::move(handler)) {}
    gui::LayoutId request_layout(gui::Window& window, gui::App&) override {
        gui::LayoutStyle style;
        style.position = gui::Position::Absolute;
        return window.request_layout(style, {});
    }
    void prepaint(gui::Bounds, gui::Window&, gui::App&) override {}
    void paint(gui::Window& window, gui::App&) override { window.handle_input(focus_, handler_); }

  private:
    gui::FocusHandle focus_;
    std::shared_ptr<gui::InputHandler> handler_;
};

// A coloured box that takes no pointer events, for the selection, caret and marked-text line.
gui::AnyElement decoration(float left, float top, float width, float height, gui::Rgba color) {
    gui::LayoutStyle style;
    style.position = gui::Position::Absolute;
    style.inset = {gui::px(top), gui::auto_length, gui::auto_length, gui::px(left)};
    style.width = gui::px(width);
    style.height = gui::px(height);
    auto box =
        std::make_unique<gui::Canvas<int>>([](gui::Bounds, gui::Window&, gui::App&) { return 0; },
                                           [color](gui::Bounds b, int&, gui::Window& w, gui::App&) {
                                               w.paint_quad(gui::Quad{b, gui::Background(color), {}, {}, {}});
                                           });
    box->style = style;
    return box;
}

struct Metrics {
    gui::Font font;
    gui::TextSystem* system;
    float width(std::string_view text) const { return system->line_width(text, font, input_font_size); }
};

// The offset in a line nearest to x.
std::size_t offset_at_x(const TextEdit& e, std::size_t line_start, std::size_t line_end, float x,
                        const Metrics& m) {
    std::size_t best = line_start;
    float best_distance = std::fabs(x);
    for (std::size_t at = line_start; at < line_end;) {
        at = e.next_boundary(at);
        const float w = m.width(std::string_view(e.text).substr(line_start, at - line_start));
        const float d = std::fabs(w - x);
        if (d < best_distance) {
            best = at;
            best_distance = d;
        }
        if (w > x) break;
    }
    return best;
}

std::size_t offset_at_point(const InputState& s, gui::Point p, const Metrics& m) {
    const gui::Bounds& b = *s.text_bounds;
    const auto& e = s.edit;
    std::size_t line_start = 0;
    if (s.multi_line()) {
        int line = std::max(0, static_cast<int>((p.y - b.top()) / input_line_height));
        while (line-- > 0) {
            const std::size_t end = e.line_end(line_start);
            if (end >= e.text.size()) break;
            line_start = end + 1;
        }
    }
    return offset_at_x(e, line_start, e.line_end(line_start), p.x - b.left() + s.scroll_x, m);
}

void move_vertically(InputState& s, int direction, bool select, const Metrics& m) {
    auto& e = s.edit;
    const std::size_t start = e.line_start(e.head);
    const float x = s.goal_x.value_or(m.width(std::string_view(e.text).substr(start, e.head - start)));
    std::size_t target;
    if (direction < 0) {
        if (start == 0) {
            e.move_to(0, select);
            return;
        }
        const std::size_t previous = e.line_start(start - 1);
        target = offset_at_x(e, previous, start - 1, x, m);
    } else {
        const std::size_t end = e.line_end(e.head);
        if (end >= e.text.size()) {
            e.move_to(e.text.size(), select);
            return;
        }
        target = offset_at_x(e, end + 1, e.line_end(end + 1), x, m);
    }
    e.move_to(target, select);
    s.goal_x = x;
}

}  // namespace

gui::AnyElement TextInput::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement TextInput::render(gui::Window& window, gui::App& app) {
    const InputState& s = state_.read(app);
    const Entity entity = state_;
    // A change of the state redraws the window as a change of a view it drew would.
    window.mark_view_rendered(state_.id());
    const gui::TextStyle& inherited = window.text_style();
    const auto metrics =
        std::make_shared<Metrics>(Metrics{gui::Font{inherited.families, 400, false}, &app.text_system()});
    const bool focused = s.focus.is_focused(window);

    // Focus and blur are told once each, after the frame that saw the change.
    if (focused != s.was_focused) {
        app.defer([entity, focused](gui::App& app) {
            entity.update(app, [&](InputState& st, gui::Context<InputState>& cx) {
                st.was_focused = focused;
                cx.emit(InputEvent{focused ? InputEvent::Kind::Focus : InputEvent::Kind::Blur});
            });
        });
    }

    const auto& e = s.edit;
    const int line_count = static_cast<int>(std::count(e.text.begin(), e.text.end(), '\n')) + 1;
    const int rows = s.multi_line() ? std::clamp(line_count, min_rows_, std::max(min_rows_, max_rows_)) : 1;
    const float height = rows * input_line_height + 2 * input_padding_y + 2;

    // Keep the caret in view of a single line, with last frame's width.
    float scroll_x = s.scroll_x;
    // Before the first layout the room is unknown: scrolling against nothing would hide the text.
    if (!s.multi_line() && !s.text_bounds->empty()) {
        const float caret_x = metrics->width(std::string_view(e.text).substr(0, e.head));
        const float room = std::max(0.0f, s.text_bounds->size.width - 2);
        if (caret_x - scroll_x > room) scroll_x = caret_x - room;
        if (caret_x < scroll_x) scroll_x = caret_x;
        if (scroll_x != s.scroll_x) {
            app.defer([entity, scroll_x](gui::App& app) {
                entity.update(app,
                              [&](InputState& st, gui::Context<InputState>&) { st.scroll_x = scroll_x; });
            });
        }
    }

    // The text, its selection, the marked text and the caret, line by line.
    auto content = gui::div().relative().flex_col().w(gui::percent(100)).h(gui::px(rows * input_line_height));
    const gui::Rgba selection = theme_color(app, "selection.background");
    std::size_t line_start = 0;
    for (int line = 0; line < line_count; ++line) {
        const std::size_t line_end = e.line_end(line_start);
        const std::string_view text = std::string_view(e.text).substr(line_start, line_end - line_start);
        const float top = line * input_line_height;
        auto x_of = [&](std::size_t offset) {
            return metrics->width(text.substr(0, std::clamp(offset, line_start, line_end) - line_start)) -
                   scroll_x;
        };
        if (e.has_selection() && e.start() <= line_end && e.end() >= line_start) {
            const float from = x_of(e.start());
            float to = x_of(e.end());
            if (e.end() > line_end) to += 4;
            std::move(content).child(
                decoration(from, top, std::max(1.0f, to - from), input_line_height, selection));
        }
        std::string shown(text);
        const bool caret_here = e.head >= line_start && e.head <= line_end;
        if (caret_here && !s.marked.empty()) shown.insert(e.head - line_start, s.marked);
        std::move(content).child(gui::div()
                                     .absolute()
                                     .left(gui::px(-scroll_x))
                                     .top(gui::px(top))
                                     .h(gui::px(input_line_height))
                                     .whitespace_nowrap()
                                     .child_text(shown));
        if (caret_here && !s.marked.empty()) {
            const float from = x_of(e.head);
            std::move(content).child(decoration(from, top + input_line_height - 2, metrics->width(s.marked),
                                                1, theme_color(app, "foreground")));
        }
        if (caret_here && focused) {
            const float x = x_of(e.head) + (s.marked.empty() ? 0 : metrics->width(s.marked));
            std::move(content).child(
                decoration(x, top + 1, 1, input_line_height - 2, theme_color(app, "caret")));
        }
        line_start = line_end + 1;
    }
    if (e.text.empty() && s.marked.empty() && !s.placeholder.empty()) {
        std::move(content).child(gui::div()
                                     .absolute()
                                     .left(gui::px(0))
                                     .top(gui::px(0))
                                     .whitespace_nowrap()
                                     .text_color(theme_color(app, "muted.foreground"))
                                     .child_text(s.placeholder));
    }
    std::move(content).child(
        gui::AnyElement(std::make_unique<InputRegistrar>(s.focus, std::make_shared<Handler>(app, entity))));

    const bool multi = s.multi_line();
    auto box =
        gui::div()
            .id(gui::ElementId(id_))
            .role(gui::Role::TextInput)
            .label(s.placeholder)
            .value(e.text)
            .track_focus(s.focus)
            .key_context(std::string(text_input_context))
            .cursor(gui::CursorStyle::IBeam)
            .flex_col()
            .h(gui::px(height))
            .p_x(gui::px(input_padding_x))
            .p_y(gui::px(input_padding_y))
            .overflow_hidden()
            .text_size(gui::px(input_font_size))
            .line_height(gui::px(input_line_height))
            .text_color(theme_color(app, "foreground"))
            // Printable keys are typing: they reach no binding of the views around the input, and
            // the text itself arrives as text input.
            .on_key_down(
                [focus = s.focus](const gui::KeyDownEvent& k, gui::Window& w, gui::App&) {
                    if (!focus.is_focused(w)) return;
                    const auto& m = k.modifiers;
                    if (!k.key_char.empty() && !m.control && !m.alt && !m.platform && !m.function)
                        w.stop_propagation();
                },
                gui::DispatchPhase::Capture)
            .on_mouse_down(gui::MouseButton::Left,
                           [entity, metrics](const gui::MouseDownEvent& down, gui::Window& w, gui::App& app) {
                               entity.update(app, [&](InputState& st, gui::Context<InputState>& cx) {
                                   const std::size_t at = offset_at_point(st, down.position, *metrics);
                                   if (down.click_count >= 3) {
                                       st.edit.select_all();
                                   } else if (down.click_count == 2) {
                                       st.edit.select_word_at(at);
                                   } else {
                                       st.edit.move_to(at, down.modifiers.shift);
                                   }
                                   st.goal_x.reset();
                                   cx.notify();
                               });
                               w.focus(entity.read(app).focus);
                           })
            .on_mouse_move([entity, metrics](const gui::MouseMoveEvent& move, gui::Window&, gui::App& app) {
                if (move.pressed_button != gui::MouseButton::Left) return;
                entity.update(app, [&](InputState& st, gui::Context<InputState>& cx) {
                    st.edit.move_to(offset_at_point(st, move.position, *metrics), true);
                    cx.notify();
                });
            });
    if (bare_) {
        std::move(box).w(gui::percent(100));
    } else {
        std::move(box)
            .bg(theme_color(app, "background"))
            .border(1)
            .border_color(theme_color(app, focused ? "ring" : "input.border"))
            .rounded(6);
    }
    if (width_) std::move(box).w(gui::px(*width_));

    auto moving = [entity](auto f) {
        return [entity, f](const auto&, gui::Window&, gui::App& app) {
            entity.update(app, [&](InputState& st, gui::Context<InputState>& cx) {
                f(st.edit);
                st.goal_x.reset();
                cx.notify();
            });
        };
    };
    std::move(box)
        .on_action<MoveLeft>(moving([](TextEdit& t) { t.move_left(false); }))
        .on_action<MoveRight>(moving([](TextEdit& t) { t.move_right(false); }))
        .on_action<MoveWordLeft>(moving([](TextEdit& t) { t.move_word_left(false); }))
        .on_action<MoveWordRight>(moving([](TextEdit& t) { t.move_word_right(false); }))
        .on_action<MoveHome>(moving([](TextEdit& t) { t.move_line_start(false); }))
        .on_action<MoveEnd>(moving([](TextEdit& t) { t.move_line_end(false); }))
        .on_action<SelectLeft>(moving([](TextEdit& t) { t.move_left(true); }))
        .on_action<SelectRight>(moving([](TextEdit& t) { t.move_right(true); }))
        .on_action<SelectWordLeft>(moving([](TextEdit& t) { t.move_word_left(true); }))
        .on_action<SelectWordRight>(moving([](TextEdit& t) { t.move_word_right(true); }))
        .on_action<SelectHome>(moving([](TextEdit& t) { t.move_line_start(true); }))
        .on_action<SelectEnd>(moving([](TextEdit& t) { t.move_line_end(true); }))
        .on_action<SelectAll>(moving([](TextEdit& t) { t.select_all(); }))
        .on_action<Backspace>([entity](const Backspace&, gui::Window&, gui::App& app) {
            edit(app, entity, [](InputState& st, auto&) { st.edit.delete_backward(); });
        })
        .on_action<Delete>([entity](const Delete&, gui::Window&, gui::App& app) {
            edit(app, entity, [](InputState& st, auto&) { st.edit.delete_forward(); });
        })
        .on_action<Copy>([entity](const Copy&, gui::Window&, gui::App& app) {
            const auto& st = entity.read(app);
            if (st.edit.has_selection()) app.clipboard().write_text(std::string(st.edit.selected()));
        })
        .on_action<Cut>([entity](const Cut&, gui::Window&, gui::App& app) {
            const auto& st = entity.read(app);
            if (!st.edit.has_selection()) return;
            app.clipboard().write_text(std::string(st.edit.selected()));
            edit(app, entity, [](InputState& s2, auto&) { s2.edit.replace_selection(""); });
        })
        .on_action<Paste>([entity, multi](const Paste&, gui::Window&, gui::App& app) {
            auto text = app.clipboard().read_text();
            if (!text) return;
            if (!multi) std::erase(*text, '\n');
            edit(app, entity, [&](InputState& st, auto&) { st.edit.replace_selection(*text); });
        })
        .on_action<Enter>([entity, multi](const Enter&, gui::Window&, gui::App& app) {
            if (multi) {
                edit(app, entity, [](InputState& st, auto&) { st.edit.replace_selection("\n"); });
            } else {
                entity.update(app, [](InputState&, gui::Context<InputState>& cx) {
                    cx.emit(InputEvent{InputEvent::Kind::PressEnter});
                });
            }
        })
        .on_action<Newline>([entity, multi](const Newline&, gui::Window&, gui::App& app) {
            if (!multi) return;
            edit(app, entity, [](InputState& st, auto&) { st.edit.replace_selection("\n"); });
        });
    if (multi) {
        std::move(box)
            .on_action<MoveUp>([entity, metrics](const MoveUp&, gui::Window&, gui::App& app) {
                entity.update(app, [&](InputState& st, gui::Context<InputState>& cx) {
                    move_vertically(st, -1, false, *metrics);
                    cx.notify();
                });
            })
            .on_action<MoveDown>([entity, metrics](const MoveDown&, gui::Window&, gui::App& app) {
                entity.update(app, [&](InputState& st, gui::Context<InputState>& cx) {
                    move_vertically(st, 1, false, *metrics);
                    cx.notify();
                });
            });
    }
    return std::move(box)
        .child(
            gui::AnyElement(std::make_unique<BoundsProbe>(std::move(content).into_element(), s.text_bounds)))
        .into_element();
}

}  // namespace gui_kit
