#include "quirel_app/editor/widgets/num_field.hpp"

#include <unicode/uchar.h>

#include <cmath>

#include "base/utf8.hpp"
#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/text_input.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/numbers.hpp"
#include "quirel_app/editor/widgets/text_tooltip.hpp"
#include "ui/unicode_space.hpp"

namespace quirel_app::editor::widgets {
namespace {

constexpr double same_within = 1e-9;

// Unit text, per cent and degrees at the end carry no number.
bool is_unit_char(char32_t c) {
    return u_isUAlphabetic(static_cast<UChar32>(c)) || ui::is_unicode_space(c) || c == U'%' || c == U'\u00B0';
}

bool differ(std::optional<double> a, std::optional<double> b) {
    if (a && b) return std::fabs(*a - *b) > same_within;
    return a.has_value() != b.has_value();
}

struct StateCell {
    gui::Entity<NumState> state;
};

gui::Entity<NumState> create_state(gui::Window& window, gui::App& app) {
    auto input = app.new_entity<gui_kit::InputState>([](auto& cx) { return gui_kit::InputState(cx.app()); });
    auto state = app.new_entity<NumState>([&](gui::Context<NumState>&) {
        return NumState{{}, input, {}, {}, std::nullopt};
    });
    // Enter commits through the input's own hook. A blur is told while the window draws, so its
    // commit waits until the frame is over.
    auto commits = app.subscribe_event(
        input.id(), typeid(gui_kit::InputEvent),
        [weak = state.downgrade(), window_id = window.id()](gui::App& app, const void* raw) {
            const auto event = *static_cast<const gui_kit::InputEvent*>(raw);
            if (event.kind != gui_kit::InputEvent::Kind::Blur) return true;
            app.defer([weak, window_id, event](gui::App& app) {
                auto strong = weak.upgrade();
                if (!strong) return;
                (void)app.update_window(
                    window_id, [&](gui::Window& w, gui::App& a) { commit_num_field(*strong, event, w, a); });
            });
            return true;
        });
    state.update(app, [&](NumState& s, gui::Context<NumState>&) { s.commits = std::move(commits); });
    return state;
}

}  // namespace

std::optional<double> evaluate_field_text(std::string_view text) {
    std::u32string chars;
    for (const char32_t c : base::utf8::CodePoints(text)) chars.push_back(c);
    while (!chars.empty() && is_unit_char(chars.back())) chars.pop_back();
    std::size_t first = 0;
    while (first < chars.size() && ui::is_unicode_space(chars[first])) ++first;
    chars.erase(0, first);
    if (chars.empty()) return std::nullopt;
    std::u32string clean;
    for (const char32_t c : chars) {
        if (ui::is_unicode_space(c)) continue;
        clean.push_back(c == U',' ? U'.' : c);
    }
    std::size_t cursor = 0;
    const auto value = parse_product(clean, cursor, 0);
    if (!value || cursor != clean.size() || !std::isfinite(*value)) return std::nullopt;
    return value;
}

void commit_num_field(const gui::Entity<NumState>& state, const gui_kit::InputEvent& event,
                      gui::Window& window, gui::App& app) {
    if (event.kind != gui_kit::InputEvent::Kind::PressEnter && event.kind != gui_kit::InputEvent::Kind::Blur)
        return;
    const auto& current = state.read(app);
    const std::string& text = current.input.read(app).text();
    // The text as the field wrote it is no typing: its rounded value would move what it shows.
    if (current.shown == text) return;
    const auto result = evaluate_field_text(text);
    std::optional<NumChange> call;
    state.update(app, [&](NumState& s, gui::Context<NumState>& cx) {
        if (result && differ(s.value, result)) {
            s.value = result;
            s.shown.reset();
            call = s.on_change;
            return;
        }
        // Invalid or unchanged: forget the value so the next render away from the field writes it anew.
        s.value.reset();
        cx.notify();
    });
    if (call && *call) (*call)(*result, window, app);
    window.refresh();
}

gui::AnyElement NumField::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement NumField::render(gui::Window& window, gui::App& app) {
    bool fresh = false;
    const auto state = window
                           .use_keyed_state<StateCell>(gui::ElementId(id),
                                                       [&] {
                                                           fresh = true;
                                                           return StateCell{create_state(window, app)};
                                                       })
                           ->state;
    const auto input = state.read(app).input;
    // The input tells of its blur only after the frame that lost the focus: until then the text
    // still waits for its commit. Focused but not typed in (an undo after Enter), it shows the value.
    const bool focused = input.read(app).focus.is_focused(window) || input.read(app).was_focused;
    const bool typed_in = focused && input.read(app).edited();
    state.update(app, [&](NumState& s, gui::Context<NumState>&) {
        s.on_change = on_change;
        if (typed_in) return;
        const auto show = [&](std::string text) {
            input.update(app, [&](gui_kit::InputState& in, auto&) { in.set_text(text); });
            s.shown = std::move(text);
        };
        if (differ(s.value, value)) {
            show(value ? format_number(decimals, *value) : std::string());
            s.value = value;
        } else if (value && input.read(app).text().empty()) {
            show(format_number(decimals, *value));
        }
    });

    if (fresh && focus_on_open) {
        window.focus(input.read(app).focus);
        input.update(app, [](gui_kit::InputState& in, auto&) { in.edit.select_all(); });
    }

    const auto muted = gui_kit::theme_color(app, "muted.foreground");
    auto box = gui::div().flex_row().items_center().gap(gui::px(4)).grow().min_w(gui::px(0));
    if (prefix) std::move(box).child(gui::div().text_size(gui::px(12)).text_color(muted).child_text(*prefix));
    // Enter commits before anything it sets off after, such as a sheet's default button.
    auto entry = gui_kit::TextInput(id, input).on_enter([state](gui::Window& w, gui::App& a) {
        commit_num_field(state, {gui_kit::InputEvent::Kind::PressEnter}, w, a);
    });
    std::move(box).child(
        gui::div().flex_col().grow().shrink(1).basis(gui::px(0)).min_w(gui::px(0)).child(std::move(entry)));
    if (suffix || trailing_icon) {
        auto end = gui::div()
                       .flex_row()
                       .items_center()
                       .min_w(gui::px(14))
                       .text_size(gui::px(12))
                       .font_weight(500)
                       .text_color(muted);
        if (suffix) std::move(end).child_text(*suffix);
        if (trailing_icon) std::move(end).child(gui_kit::icon(*trailing_icon, 14));
        std::move(box).child(std::move(end));
    }
    auto field = gui::div()
                     .id(gui::ElementId(id + "-field"))
                     .grow()
                     .shrink(1)
                     .basis(gui::px(0))
                     .min_w(gui::px(64))
                     .flex_row()
                     .items_center()
                     .child(std::move(box));
    if (tooltip)
        std::move(field).tooltip([tip = *tooltip](gui::Window&, gui::App& app) {
            return text_tooltip(app, tip.first, std::nullopt, tip.second);
        });
    return std::move(field).into_element();
}

}  // namespace quirel_app::editor::widgets
