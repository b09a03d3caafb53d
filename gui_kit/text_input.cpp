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
#include "gui_kit/scroll_bar.hpp"
#include "gui_kit/theme.hpp"
#include "gui_kit/wrapped_lines.hpp"

namespace gui_kit {

namespace {

using Entity = gui::Entity<InputState>;

// What an edit replaces, [from, to), and with what.
struct Replacement {
    std::size_t from = 0;
    std::size_t to = 0;
    std::string with;
};

Replacement of_selection(const TextEdit& e, std::string with) {
    return {e.start(), e.end(), std::move(with)};
}

// Applies an edit as a step of the input's undo, and emits Change when the text changed.
template <typename F>
void edit(gui::App& app, const Entity& entity, F&& replacement, bool typing = false) {
    entity.update(app, [&](InputState& s, gui::Context<InputState>& cx) {
        const Replacement r = replacement(s.edit);
        s.marked.clear();
        if (s.replace(r.from, r.to, r.with, typing)) cx.emit(InputEvent{InputEvent::Kind::Change});
        cx.notify();
    });
}

// Takes a step of the input's own history back or forward. With none to take, the key goes on to the
// views around: after a field's Enter has applied its text, Ctrl+Z takes that change back.
void step_history(gui::Window& window, gui::App& app, const Entity& entity, bool back) {
    entity.update(app, [&](InputState& s, gui::Context<InputState>& cx) {
        if (!(back ? s.undo() : s.redo())) {
            window.propagate_action();
            return;
        }
        s.goal_x.reset();
        // A step is only kept when it changed the text.
        cx.emit(InputEvent{InputEvent::Kind::Change});
        cx.notify();
    });
}

// Enter in a single-line input inside a dialog presses the dialog's default button once the input's
// own Enter (where a number field commits its text) and the listeners of its PressEnter event have
// run; what those listeners defer comes later. Nothing is pressed when Enter moved the focus away (a
// panel confirmed, a palette ran its command).
void press_default_after(gui::App& app, gui::WindowId window, gui::FocusHandle focus) {
    app.defer([window, focus](gui::App& app) {
        (void)app.update_window(window, [&](gui::Window& w, gui::App& a) {
            if (focus.is_focused(w)) (void)w.dispatch_action(PressDefault{}, a);
        });
    });
}

// Text as the input keeps it: a line end of any system is one line feed, and a single-line input keeps
// none.
std::string input_text(std::string_view text, bool multi_line) {
    std::string clean;
    clean.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        const char kept = c == '\r' ? '\n' : c;
        if (kept != '\n' || multi_line) clean.push_back(kept);
    }
    return clean;
}

// Typed text and the input method's composition reach the state through this.
class Handler final : public gui::InputHandler {
  public:
    Handler(gui::App& app, Entity entity) : app_(app), entity_(std::move(entity)) {}
    void insert_text(std::string_view text) override {
        const bool multi_line = entity_.read(app_).multi_line();
        edit(
            app_, entity_, [&](const TextEdit& e) { return of_selection(e, input_text(text, multi_line)); },
            true);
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

// Typing while a list or a panel has the focus: the first text moves the focus into the field and
// takes the field's text's place; the rest, until the field's own handler is painted, goes on into it.
class HandlerIntoField final : public gui::InputHandler {
  public:
    HandlerIntoField(gui::App& app, gui::WindowId window, Entity field)
        : app_(app), window_(window), field_(field), into_(app, std::move(field)) {}
    void insert_text(std::string_view text) override {
        start();
        into_.insert_text(text);
    }
    void set_marked_text(std::string_view text, int cursor) override {
        start();
        into_.set_marked_text(text, cursor);
    }
    void unmark_text() override { into_.unmark_text(); }

  private:
    void start() {
        const gui::FocusHandle focus = field_.read(app_).focus;
        gui::Window* window = app_.window(window_);
        if (!window || focus.is_focused(*window)) return;
        window->focus(focus);
        field_.update(app_, [](InputState& s, gui::Context<InputState>&) { s.edit.select_all(); });
    }

    gui::App& app_;
    gui::WindowId window_;
    Entity field_;
    Handler into_;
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
        std::make_unique<gui::Canvas<int>>(nullptr, [color](gui::Bounds b, int&, gui::Window& w, gui::App&) {
            w.paint_quad(gui::Quad{b, gui::Background(color), {}, {}, {}});
        });
    box->style = style;
    return box;
}

// Lines drawn above and below those in view.
constexpr int lines_drawn_around = 24;

struct Metrics {
    gui::Font font;
    gui::TextSystem* system;
    float width(std::string_view text) const { return system->line_width(text, font, input_font_size); }
};

// The lines of the text as drawn. A multi-line input wraps each of its lines at the width its text
// had last frame (none before the first: one line each until then).
const std::vector<VisualLine>& visual_lines(const InputState& s, const Metrics& m) {
    const WrapStyle style{m.font, input_font_size, s.text_bounds->size.width, s.multi_line()};
    return s.wrapped_lines->lines(s.edit.text, style, *m.system);
}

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
    const std::vector<VisualLine>& lines = visual_lines(s, m);
    std::size_t line = 0;
    if (s.multi_line()) {
        const float row = (p.y - b.top() + s.scroll_y) / input_line_height;
        line = std::min(lines.size() - 1, static_cast<std::size_t>(std::max(0.0f, row)));
    }
    return offset_at_x(s.edit, lines[line].start, lines[line].end, p.x - b.left() + s.scroll_x, m);
}

void move_vertically(InputState& s, int direction, bool select, const Metrics& m) {
    auto& e = s.edit;
    const std::vector<VisualLine>& lines = visual_lines(s, m);
    const std::size_t line = line_of(lines, e.head);
    const VisualLine& here = lines[line];
    const std::size_t head = std::min(e.head, here.end);
    const float x =
        s.goal_x.value_or(m.width(std::string_view(e.text).substr(here.start, head - here.start)));
    if (direction < 0 && line == 0) {
        e.move_to(0, select);
        return;
    }
    if (direction > 0 && line + 1 == lines.size()) {
        e.move_to(e.text.size(), select);
        return;
    }
    const VisualLine& target = lines[direction < 0 ? line - 1 : line + 1];
    e.move_to(offset_at_x(e, target.start, target.end, x, m), select);
    s.goal_x = x;
}

}  // namespace

gui::AnyElement TextInput::into_element() && {
    return gui::component(std::move(*this));
}

namespace {

// Focus and blur are told once each, after the frame that saw the change.
void tell_focus_change(gui::App& app, const Entity& entity, bool focused, bool was_focused) {
    if (focused == was_focused) return;
    app.defer([entity, focused](gui::App& app) {
        entity.update(app, [&](InputState& st, gui::Context<InputState>& cx) {
            st.was_focused = focused;
            // Left, the text is the views' again: its steps would take back what they have applied.
            if (!focused) st.forget_edits();
            cx.emit(InputEvent{focused ? InputEvent::Kind::Focus : InputEvent::Kind::Blur});
        });
    });
}

// Scrolls a multi-line input's lines to `offset` as the wheel or its bar asks: the view stays there
// while the caret stays where it was. False when it was there already.
bool scroll_lines_to(const Entity& entity, float offset, gui::App& app) {
    return entity.update(app, [&](InputState& st, gui::Context<InputState>& cx) {
        if (st.scroll_y == offset) return false;
        st.scroll_y = offset;
        st.wheeled = InputState::Wheeled{st.edit.anchor, st.edit.head, st.edit.text.size()};
        cx.notify();
        return true;
    });
}

// The wheel scrolls a multi-line input's lines, three a notch, and its bar scrolls them as dragged,
// in the input's right padding, beside the text.
void add_line_scrolling(gui::Div& box, const Entity& entity, ScrollExtent lines, const std::string& id,
                        gui::Window& window, gui::App& app) {
    const float greatest = lines.greatest();
    std::move(box)
        .relative()
        .on_scroll_wheel(
            [entity, greatest](const gui::ScrollWheelEvent& wheel, gui::Window& w, gui::App& app) {
                const float before = entity.read(app).scroll_y;
                const float after =
                    std::clamp(before - wheel.pixel_delta(3 * input_line_height).y, 0.0f, greatest);
                if (scroll_lines_to(entity, after, app)) w.stop_propagation();
            })
        .child(gui::div()
                   .absolute()
                   .top(gui::px(input_padding_y))
                   .right(gui::px(0))
                   .w(gui::px(input_padding_x))
                   .h(gui::px(lines.view))
                   .child(scroll_bar(
                       id + "-bar", lines,
                       [entity](float offset, gui::Window&, gui::App& app) {
                           scroll_lines_to(entity, offset, app);
                       },
                       window, app, input_padding_x)));
}

// Keeps the caret's line in view of a multi-line input with more lines than rows, unless the wheel
// moved the view since the caret last moved.
float scroll_to_caret_line(gui::App& app, const Entity& entity, const InputState& s,
                           const std::vector<VisualLine>& lines, int rows) {
    const auto& e = s.edit;
    const ScrollExtent extent{static_cast<float>(rows) * input_line_height,
                              static_cast<float>(lines.size()) * input_line_height};
    float scroll_y = std::min(s.scroll_y, extent.greatest());
    const bool wheeled = s.wheeled == InputState::Wheeled{e.anchor, e.head, e.text.size()};
    if (!wheeled) {
        const float caret_top = static_cast<float>(line_of(lines, e.head)) * input_line_height;
        const float room = static_cast<float>(rows) * input_line_height;
        if (caret_top + input_line_height - scroll_y > room) scroll_y = caret_top + input_line_height - room;
        if (caret_top < scroll_y) scroll_y = caret_top;
    }
    if (scroll_y != s.scroll_y || (s.wheeled && !wheeled)) {
        app.defer([entity, scroll_y, wheeled](gui::App& app) {
            entity.update(app, [&](InputState& st, gui::Context<InputState>&) {
                st.scroll_y = scroll_y;
                if (!wheeled) st.wheeled.reset();
            });
        });
    }
    return scroll_y;
}

// Keeps the caret in view of a single line, with last frame's width.
float scroll_to_caret_x(gui::App& app, const Entity& entity, const InputState& s, const Metrics& metrics) {
    const auto& e = s.edit;
    float scroll_x = s.scroll_x;
    // Before the first layout the room is unknown: scrolling against nothing would hide the text.
    if (s.multi_line() || s.text_bounds->empty()) return scroll_x;
    const float caret_x = metrics.width(std::string_view(e.text).substr(0, e.head));
    const float room = std::max(0.0f, s.text_bounds->size.width - 2);
    if (caret_x - scroll_x > room) scroll_x = caret_x - room;
    if (caret_x < scroll_x) scroll_x = caret_x;
    if (scroll_x != s.scroll_x) {
        app.defer([entity, scroll_x](gui::App& app) {
            entity.update(app, [&](InputState& st, gui::Context<InputState>&) { st.scroll_x = scroll_x; });
        });
    }
    return scroll_x;
}

// The text, its selection, the marked text and the caret, line by line, scrolled by scroll_x and
// scroll_y.
gui::Div text_content(gui::App& app, const Entity& entity, const InputState& s,
                      const std::vector<VisualLine>& lines, int rows, const Metrics& m, float scroll_x,
                      float scroll_y, bool focused) {
    const auto& e = s.edit;
    const int line_count = static_cast<int>(lines.size());
    auto content = gui::div().relative().flex_col().w(gui::percent(100)).h(gui::px(rows * input_line_height));
    const gui::Rgba selection = theme_color(app, "selection.background");
    // Only the lines in view and a few around are drawn: a book-length text has tens of thousands.
    const int first_shown = static_cast<int>(scroll_y / input_line_height);
    const int from = std::max(0, first_shown - lines_drawn_around);
    const int to = std::min(line_count, first_shown + rows + 1 + lines_drawn_around);
    const std::size_t caret_line = line_of(lines, e.head);
    for (int line = from; line < to; ++line) {
        const VisualLine& visual = lines[static_cast<std::size_t>(line)];
        const std::size_t line_start = visual.start;
        const std::size_t line_end = visual.end;
        const std::string_view text = std::string_view(e.text).substr(line_start, line_end - line_start);
        const float top = static_cast<float>(line) * input_line_height - scroll_y;
        auto x_of = [&](std::size_t offset) {
            return m.width(text.substr(0, std::clamp(offset, line_start, line_end) - line_start)) - scroll_x;
        };
        if (e.has_selection() && e.start() < visual.next && e.end() >= line_start) {
            const float from = x_of(e.start());
            float to = x_of(e.end());
            if (e.end() >= visual.next) to += 4;
            std::move(content).child(
                decoration(from, top, std::max(1.0f, to - from), input_line_height, selection));
        }
        std::string shown(text);
        const bool caret_here = caret_line == static_cast<std::size_t>(line);
        if (caret_here && !s.marked.empty()) shown.insert(std::min(e.head, line_end) - line_start, s.marked);
        std::move(content).child(gui::div()
                                     .absolute()
                                     .left(gui::px(-scroll_x))
                                     .top(gui::px(top))
                                     .h(gui::px(input_line_height))
                                     .whitespace_nowrap()
                                     .child_text(shown));
        if (caret_here && !s.marked.empty()) {
            const float from = x_of(e.head);
            std::move(content).child(decoration(from, top + input_line_height - 2, m.width(s.marked), 1,
                                                theme_color(app, "foreground")));
        }
        if (caret_here && focused) {
            const float x = x_of(e.head) + (s.marked.empty() ? 0 : m.width(s.marked));
            std::move(content).child(
                decoration(x, top + 1, 1, input_line_height - 2, theme_color(app, "caret")));
        }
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
    // Lines wrap at last frame's width: a new width draws them again.
    if (s.multi_line())
        std::move(content).child(
            gui::canvas<bool>(
                [wrapped_at = s.text_bounds->size.width](gui::Bounds bounds, gui::Window& w, gui::App&) {
                    if (bounds.size.width != wrapped_at) w.refresh();
                    return true;
                },
                [](gui::Bounds, bool&, gui::Window&, gui::App&) {})
                .absolute()
                .size_full());

    return content;
}

// Moving the caret and the selection, as the key bindings' actions ask.
void add_move_actions(gui::Div& box, const Entity& entity) {
    auto moving = [entity](auto f) {
        return [entity, f](const auto&, gui::Window&, gui::App& app) {
            entity.update(app, [&](InputState& st, gui::Context<InputState>& cx) {
                f(st.edit);
                st.goal_x.reset();
                st.end_typing();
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
        .on_action<MoveToStart>(moving([](TextEdit& t) { t.move_to(0, false); }))
        .on_action<MoveToEnd>(moving([](TextEdit& t) { t.move_to(t.text.size(), false); }))
        .on_action<SelectToStart>(moving([](TextEdit& t) { t.move_to(0, true); }))
        .on_action<SelectToEnd>(moving([](TextEdit& t) { t.move_to(t.text.size(), true); }))
        .on_action<SelectAll>(moving([](TextEdit& t) { t.select_all(); }))
        .on_action<SelectNone>(moving([](TextEdit& t) { t.move_to(t.head, false); }));
}

// Editing the text, as the key bindings' actions ask.
void add_edit_actions(gui::Div& box, const Entity& entity, bool multi, const TextInput::EnterHook& on_enter,
                      const std::shared_ptr<Metrics>& metrics) {
    add_move_actions(box, entity);
    std::move(box)
        .on_action<Backspace>([entity](const Backspace&, gui::Window&, gui::App& app) {
            edit(app, entity, [](const TextEdit& e) {
                const auto [from, to] = e.backward_span();
                return Replacement{from, to, ""};
            });
        })
        .on_action<Delete>([entity](const Delete&, gui::Window&, gui::App& app) {
            edit(app, entity, [](const TextEdit& e) {
                const auto [from, to] = e.forward_span();
                return Replacement{from, to, ""};
            });
        })
        .on_action<BackspaceWord>([entity](const BackspaceWord&, gui::Window&, gui::App& app) {
            edit(app, entity, [](const TextEdit& e) {
                const auto [from, to] = e.backward_span(true);
                return Replacement{from, to, ""};
            });
        })
        .on_action<DeleteWord>([entity](const DeleteWord&, gui::Window&, gui::App& app) {
            edit(app, entity, [](const TextEdit& e) {
                const auto [from, to] = e.forward_span(true);
                return Replacement{from, to, ""};
            });
        })
        .on_action<Copy>([entity](const Copy&, gui::Window&, gui::App& app) {
            const auto& st = entity.read(app);
            if (st.edit.has_selection()) app.clipboard().write_text(std::string(st.edit.selected()));
        })
        .on_action<Cut>([entity](const Cut&, gui::Window&, gui::App& app) {
            const auto& st = entity.read(app);
            if (!st.edit.has_selection()) return;
            app.clipboard().write_text(std::string(st.edit.selected()));
            edit(app, entity, [](const TextEdit& e) { return of_selection(e, ""); });
        })
        .on_action<Paste>([entity, multi](const Paste&, gui::Window&, gui::App& app) {
            const auto text = app.clipboard().read_text();
            if (!text) return;
            edit(app, entity, [&](const TextEdit& e) { return of_selection(e, input_text(*text, multi)); });
        })
        .on_action<Enter>([entity, multi, on_enter](const Enter&, gui::Window& w, gui::App& app) {
            if (multi) {
                edit(app, entity, [](const TextEdit& e) { return of_selection(e, "\n"); });
            } else {
                if (on_enter) on_enter(w, app);
                // Enter applies what was typed: its steps are no longer the input's to take back.
                entity.update(app, [](InputState& st, gui::Context<InputState>& cx) {
                    st.forget_edits();
                    cx.emit(InputEvent{InputEvent::Kind::PressEnter});
                });
                press_default_after(app, w.id(), entity.read(app).focus);
            }
        })
        .on_action<Undo>(
            [entity](const Undo&, gui::Window& w, gui::App& app) { step_history(w, app, entity, true); })
        .on_action<Redo>(
            [entity](const Redo&, gui::Window& w, gui::App& app) { step_history(w, app, entity, false); })
        .on_action<Revert>([entity](const Revert&, gui::Window&, gui::App& app) {
            entity.update(app, [](InputState& st, gui::Context<InputState>& cx) {
                const std::string before = st.text();
                if (!st.revert()) return;
                st.goal_x.reset();
                if (st.text() != before) cx.emit(InputEvent{InputEvent::Kind::Change});
                cx.notify();
            });
        })
        // Taken even with nothing to apply: the command that asked goes on as its own dispatch left it.
        .on_action<Apply>([entity, multi, on_enter](const Apply&, gui::Window& w, gui::App& app) {
            if (multi || !on_enter) return;
            on_enter(w, app);
            entity.update(app, [](InputState& st, gui::Context<InputState>&) { st.forget_edits(); });
        })
        // A command of the views around that would act behind the input: the input takes it.
        .on_action<Ignore>([](const Ignore&, gui::Window&, gui::App&) {})
        .on_action<Newline>([entity, multi](const Newline&, gui::Window&, gui::App& app) {
            if (!multi) return;
            edit(app, entity, [](const TextEdit& e) { return of_selection(e, "\n"); });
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
}

}  // namespace

gui::AnyElement TextInput::render(gui::Window& window, gui::App& app) {
    const InputState& s = state_.read(app);
    const Entity entity = state_;
    // A change of the state redraws the window as a change of a view it drew would.
    window.mark_view_rendered(state_.id());
    const gui::TextStyle& inherited = window.text_style();
    const auto metrics =
        std::make_shared<Metrics>(Metrics{gui::Font{inherited.families, 400, false}, &app.text_system()});
    const bool focused = s.focus.is_focused(window);

    tell_focus_change(app, entity, focused, s.was_focused);

    const auto& e = s.edit;
    const std::vector<VisualLine>& lines = visual_lines(s, *metrics);
    const int line_count = static_cast<int>(lines.size());
    const int rows = s.multi_line() ? std::clamp(line_count, min_rows_, std::max(min_rows_, max_rows_)) : 1;
    const float height = rows * input_line_height + 2 * input_padding_y + 2;

    const float scroll_y = s.multi_line() ? scroll_to_caret_line(app, entity, s, lines, rows) : 0;
    const float scroll_x = scroll_to_caret_x(app, entity, s, *metrics);
    auto content = text_content(app, entity, s, lines, rows, *metrics, scroll_x, scroll_y, focused);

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
                                   st.end_typing();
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

    add_edit_actions(box, entity, multi, on_enter_, metrics);
    if (multi && line_count > rows) {
        const ScrollExtent extent{static_cast<float>(rows) * input_line_height,
                                  static_cast<float>(line_count) * input_line_height, scroll_y};
        add_line_scrolling(box, entity, extent, id_, window, app);
    }
    return std::move(box)
        .child(
            gui::AnyElement(std::make_unique<BoundsProbe>(std::move(content).into_element(), s.text_bounds)))
        .into_element();
}

gui::AnyElement typing_goes_into(gui::FocusHandle focus, gui::WindowId window, gui::App& app,
                                 gui::Entity<InputState> field) {
    return gui::AnyElement(std::make_unique<InputRegistrar>(
        std::move(focus), std::make_shared<HandlerIntoField>(app, window, std::move(field))));
}

}  // namespace gui_kit
