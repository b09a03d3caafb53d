#include "ui/components/tour.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "gui/div.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/ui_catalogue.hpp"
#include "ui/components/bounds_registry.hpp"
#include "ui/components/button.hpp"
#include "ui/decoration.hpp"
#include "ui/easing.hpp"
#include "ui/palette.hpp"
#include "ui/text_preset.hpp"

namespace ui::components::tour {
namespace {

constexpr float card_gap = 16;
constexpr float window_margin = 8;
constexpr float cut_out_margin = 4;
// Renders without the target before the step is given up.
constexpr std::uint8_t allowed_misses = 3;

std::vector<gui::BoxShadow> card_shadows(bool dark) {
    if (dark) {
        return {gui::BoxShadow{gui::Rgba{0, 0, 0, 0.6f}, {0, 20}, 60, 0},
                gui::BoxShadow{gui::Rgba{1, 1, 1, 0.08f}, {0, 0}, 0, 1}};
    }
    return {gui::BoxShadow{gui::Rgba{0, 0, 0, 0.18f}, {0, 16}, 48, 0},
            gui::BoxShadow{gui::Rgba{0, 0, 0, 0.06f}, {0, 0}, 0, 1}};
}

// Runs `step` on the tour from a button or key listener.
template <typename F>
void on_tour(const gui::WeakEntity<Tour>& weak, gui::Window& window, gui::App& app, F step) {
    (void)weak.update(app, [&](Tour& tour, gui::Context<Tour>& cx) { step(tour, window, cx); });
}

gui::AnyElement tour_button(const char* id, std::string_view label, button::ButtonVariant variant,
                            gui::WeakEntity<Tour> weak,
                            void (*step)(Tour&, gui::Window&, gui::Context<Tour>&)) {
    button::Button b{id, std::string(label)};
    b.variant = variant;
    b.size = button::ButtonSize::Small;
    b.on_click = std::make_shared<const button::OnClick>(
        [weak, step](gui::Window& w, gui::App& app) { on_tour(weak, w, app, step); });
    return std::move(b).into_element();
}

// The scrolling box around the current step's target shows it.
void reveal_step(const Tour& tour, gui::Window& window, gui::App& app) {
    request_reveal(
        tour.running() ? std::optional<std::string_view>(tour.steps[*tour.current].target) : std::nullopt,
        window, app);
}

}  // namespace

gui::Point coach_card_origin(gui::Bounds target, gui::Size viewport) {
    const float x = target.origin.x, y = target.origin.y, w = target.size.width, h = target.size.height;
    const float W = viewport.width, H = viewport.height;
    gui::Point at;
    if (W - window_margin >= x + w + card_gap + coach_card_width) {
        at = {x + w + card_gap, y};
    } else if (x - card_gap - coach_card_width >= window_margin) {
        at = {x - card_gap - coach_card_width, y};
    } else {
        at.x = x + w / 2 - coach_card_width / 2;
        at.y =
            H >= y + h + card_gap + coach_card_height ? y + h + card_gap : y - card_gap - coach_card_height;
    }
    at.x = std::min(std::max(window_margin, at.x),
                    std::max(window_margin, W - coach_card_width - window_margin));
    at.y = std::min(std::max(window_margin, at.y),
                    std::max(window_margin, H - coach_card_height - window_margin));
    return at;
}

std::array<gui::Bounds, 4> scrim_rectangles(gui::Bounds target, gui::Size viewport) {
    const float x = target.origin.x, y = target.origin.y, w = target.size.width, h = target.size.height;
    const float W = viewport.width, H = viewport.height, m = cut_out_margin;
    return {
        gui::Bounds{{0, 0}, {std::max(W, 0.0f), std::max(y - m, 0.0f)}},
        gui::Bounds{{0, y + h + m}, {std::max(W, 0.0f), std::max(H - (y + h + m), 0.0f)}},
        gui::Bounds{{0, y - m}, {std::max(x - m, 0.0f), std::max(h + 2 * m, 0.0f)}},
        gui::Bounds{{x + w + m, y - m}, {std::max(W - (x + w + m), 0.0f), std::max(h + 2 * m, 0.0f)}},
    };
}

gui::Animation coach_animation(bool reduce_motion) {
    using std::chrono::milliseconds;
    if (reduce_motion) return gui::Animation{milliseconds(80), [](float) { return 1.0f; }};
    return gui::Animation{milliseconds(160), emphasized_ease};
}

void start_tour(Tour& tour, std::vector<TourStep> steps, gui::Window& window, gui::Context<Tour>& cx) {
    if (steps.empty()) return;
    // A restart while the tour holds the focus keeps the element the first run took it from.
    const auto focused = window.focused();
    if (!tour.running() || focused != tour.focus_handle.id()) tour.previous_focus = focused;
    tour.steps = std::move(steps);
    tour.current = 0;
    tour.misses = 0;
    window.focus(tour.focus_handle);
    reveal_step(tour, window, cx.app());
    cx.notify();
}

void tour_finish(Tour& tour, bool skipped, gui::Window& window, gui::Context<Tour>& cx) {
    if (!tour.current) return;
    tour.current.reset();
    reveal_step(tour, window, cx.app());
    if (auto previous = std::exchange(tour.previous_focus, std::nullopt))
        window.focus(gui::FocusHandle(*previous));
    cx.emit(TourFinished{skipped});
    cx.notify();
}

void tour_next(Tour& tour, gui::Window& window, gui::Context<Tour>& cx) {
    if (!tour.current) return;
    if (*tour.current + 1 < tour.steps.size()) {
        ++*tour.current;
        tour.misses = 0;
        reveal_step(tour, window, cx.app());
        cx.notify();
    } else {
        tour_finish(tour, false, window, cx);
    }
}

void tour_back(Tour& tour, gui::Window& window, gui::Context<Tour>& cx) {
    if (!tour.current || *tour.current == 0) return;
    --*tour.current;
    tour.misses = 0;
    reveal_step(tour, window, cx.app());
    cx.notify();
}

void tour_skip(Tour& tour, gui::Window& window, gui::Context<Tour>& cx) {
    tour_finish(tour, true, window, cx);
}

gui::AnyElement Tour::render(gui::Window& window, gui::Context<Tour>& cx) {
    return tour_overlay(*this, window, cx);
}

namespace {

// Draws the tour again when its target moves or goes.
gui::AnyElement target_watcher(const gui::WeakEntity<Tour>& weak, const std::string& name,
                               gui::Bounds target) {
    auto watcher = gui::canvas<int>(
        [weak, name, target](gui::Bounds, gui::Window& w, gui::App& app) {
            const auto now = target_bounds(w, name, app);
            if (!now || *now != target) {
                w.on_next_frame([weak](gui::Window&, gui::App& app) {
                    (void)weak.update(app, [](Tour&, gui::Context<Tour>& cx) { cx.notify(); });
                });
                w.request_animation_frame();
            }
            return 0;
        },
        [](gui::Bounds, int&, gui::Window&, gui::App&) {});
    watcher.style.position = gui::Position::Absolute;
    watcher.style.width = watcher.style.height = gui::px(0);
    return gui::into_any(std::move(watcher));
}

// The scrim around the target, and the ring about it.
void add_scrim(gui::Div& root, gui::Bounds target, gui::Size viewport, const UiPalette& palette) {
    for (const gui::Bounds& rect : scrim_rectangles(target, viewport)) {
        std::move(root).child(gui::div()
                                  .absolute()
                                  .left(gui::px(rect.origin.x))
                                  .top(gui::px(rect.origin.y))
                                  .w(gui::px(rect.size.width))
                                  .h(gui::px(rect.size.height))
                                  .bg(palette.scrim)
                                  .occlude());
    }
    std::move(root).child(decoration(gui::div()
                                         .absolute()
                                         .left(gui::px(target.origin.x - cut_out_margin))
                                         .top(gui::px(target.origin.y - cut_out_margin))
                                         .w(gui::px(target.size.width + 2 * cut_out_margin))
                                         .h(gui::px(target.size.height + 2 * cut_out_margin))
                                         .rounded(12)
                                         .border(2)
                                         .border_color(palette.accent)));
}

// The card of step index: the count, the step's title and text, and Skip, Back and Next.
gui::Div coach_card(const Tour& tour, std::size_t index, gui::Bounds target, gui::Size viewport,
                    const UiPalette& palette, const gui::WeakEntity<Tour>& weak) {
    const TourStep& step = tour.steps[index];
    const auto& catalogue = texts::current_texts<texts::UiCatalogue>();
    const bool last = index + 1 == tour.steps.size();
    auto buttons = gui::div()
                       .flex_row()
                       .items_center()
                       .gap(gui::px(8))
                       .margin({gui::px(14), gui::px(0), gui::px(0), gui::px(0)})
                       .child(tour_button("tour-skip", catalogue.skip_tour, button::ButtonVariant::Ghost,
                                          weak, tour_skip))
                       .child(gui::div().grow(1).shrink(1).basis(gui::percent(0)));
    if (index > 0)
        std::move(buttons).child(
            tour_button("tour-back", catalogue.tour_back, button::ButtonVariant::Ghost, weak, tour_back));
    std::move(buttons).child(tour_button("tour-next", last ? catalogue.done : catalogue.tour_next,
                                         button::ButtonVariant::Primary, weak, tour_next));

    const std::string counter = texts::fill_placeholders(
        catalogue.tour_step,
        {{"current", std::to_string(index + 1)}, {"total", std::to_string(tour.steps.size())}});
    const gui::Point at = coach_card_origin(target, viewport);
    return gui::div()
        .id("coach")
        .absolute()
        .left(gui::px(at.x))
        .top(gui::px(at.y))
        .w(gui::px(coach_card_width))
        .p(gui::px(16))
        .flex_col()
        .rounded(12)
        .bg(palette.card)
        .occlude()
        .shadow(card_shadows(palette.dark))
        .child(apply_text_preset(gui::div(), text_12_16_600).text_color(palette.faint).child_text(counter))
        .child(apply_text_preset(gui::div(), text_15_20_600)
                   .margin({gui::px(4), gui::px(0), gui::px(0), gui::px(0)})
                   .text_color(palette.text)
                   .child_text(step.title))
        .child(apply_text_preset(gui::div(), text_13_18_400)
                   .margin({gui::px(6), gui::px(0), gui::px(0), gui::px(0)})
                   .text_color(palette.muted)
                   .child_text(step.body))
        .child(std::move(buttons));
}

}  // namespace

gui::AnyElement tour_overlay(Tour& tour, gui::Window& window, gui::Context<Tour>& cx) {
    if (!tour.running()) return gui::empty();
    const std::size_t index = *tour.current;
    const TourStep& step = tour.steps[index];
    const auto found = target_bounds(window, step.target, cx.app());
    // Only what is painted again before the next read can be found then.
    clear_window_bounds(window, cx.app());
    if (!found) {
        if (++tour.misses <= allowed_misses) {
            window.refresh();
        } else {
            tour.misses = 0;
            cx.app().defer([weak = cx.weak_entity(), window_id = window.id()](gui::App& app) {
                (void)app.update_window(
                    window_id, [&](gui::Window& w, gui::App& app) { on_tour(weak, w, app, tour_next); });
            });
        }
        return gui::empty();
    }

    const gui::Bounds target = *found;
    const gui::Size viewport = window.viewport_size();
    const UiPalette& palette = ui_palette(cx.app());
    const auto weak = cx.weak_entity();

    auto root = gui::div()
                    .id("tour")
                    .relative()
                    .w(gui::px(viewport.width))
                    .h(gui::px(viewport.height))
                    .child(target_watcher(weak, step.target, target));
    add_scrim(root, target, viewport, palette);

    auto card = coach_card(tour, index, target, viewport, palette, weak);
    const bool reduce_motion = cx.app().reduce_motion;
    std::move(root).child(gui::with_animation<gui::Div>(
        gui::ElementId(fmt::format("coach-{}", index)), std::move(card), coach_animation(reduce_motion),
        [reduce_motion](gui::Div card, float p) {
            std::move(card).opacity(p);
            if (!reduce_motion)
                std::move(card).margin({gui::px((1 - p) * 8), gui::px(0), gui::px(0), gui::px(0)});
            return card;
        }));
    // The keys are heard where the tour sits in the window, so that those it leaves go on to the
    // containers around it and their key contexts; only the drawing is lifted above the window.
    return gui::div()
        .absolute()
        .size(gui::px(0))
        .track_focus(tour.focus_handle)
        .on_key_down([weak](const gui::KeyDownEvent& e, gui::Window& w, gui::App& app) {
            void (*step)(Tour&, gui::Window&, gui::Context<Tour>&) = nullptr;
            if (e.key == "left") step = tour_back;
            if (e.key == "right" || e.key == "enter") step = tour_next;
            if (e.key == "escape") step = tour_skip;
            if (!step) return;
            w.stop_propagation();
            on_tour(weak, w, app, step);
        })
        .child(gui::deferred(gui::anchored().position({0, 0}).child(std::move(root))))
        .into_element();
}

}  // namespace ui::components::tour
