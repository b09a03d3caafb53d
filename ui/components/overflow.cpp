#include "ui/components/overflow.hpp"

#include <algorithm>
#include <cmath>

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/view.hpp"
#include "gui_kit/popover.hpp"
#include "gui_kit/style.hpp"
#include "texts/ui_catalogue.hpp"
#include "ui/floating.hpp"
#include "ui/palette.hpp"
#include "ui/widgets/icon_button.hpp"

namespace ui::components::overflow {
namespace {

constexpr float more_button_width = 28;

// A canvas over its parent that hands its bounds to `record` while the frame is prepared.
gui::Canvas<bool> measuring(std::function<void(gui::Bounds, gui::Window&)> record) {
    return gui::canvas<bool>(
               [record = std::move(record)](gui::Bounds bounds, gui::Window& window, gui::App&) {
                   window.prepaint_effect(
                       [&record, bounds](gui::Window& w, gui::App&) { record(bounds, w); });
                   return true;
               },
               [](gui::Bounds, bool&, gui::Window&, gui::App&) {})
        .absolute()
        .size_full()
        .prepaint_replayable();
}

}  // namespace

TotalWidth overflow_total_width(std::span<const std::optional<float>> widths, const std::vector<bool>& hidden,
                                float gap) {
    const std::size_t n = std::min(widths.size(), hidden.size());
    float sum = 0;
    std::size_t visible = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (hidden[i]) continue;
        sum += widths[i].value_or(0);
        ++visible;
    }
    TotalWidth total{visible ? visible - 1 : 0, 0};
    total.width = sum + gap * static_cast<float>(total.gaps);
    if (std::find(hidden.begin(), hidden.end(), true) != hidden.end()) total.width += more_button_width + gap;
    return total;
}

OverflowFit fit_overflow(const Measure& measure, const std::vector<bool>& hideable, float gap,
                         bool from_end) {
    const std::size_t n = hideable.size();
    OverflowFit fit{std::vector<bool>(n, false), false};
    if (!measure.available_width) return fit;
    const float limit = *measure.available_width + 0.5f;
    for (std::size_t step = 0; step < n; ++step) {
        const std::size_t i = from_end ? n - 1 - step : step;
        if (overflow_total_width(measure.widths, fit.hidden, gap).width <= limit) break;
        if (hideable[i]) fit.hidden[i] = true;
    }
    fit.still_overflowing = overflow_total_width(measure.widths, fit.hidden, gap).width > limit;
    return fit;
}

void record_width(Measure& measure, std::optional<float>& slot, float width, gui::Window& window) {
    if (slot && std::fabs(*slot - width) <= 0.5f) return;
    slot = width;
    // The row is built from the fit alone: room that changes it no other way needs no new frame, as
    // when the title beside it changes its width.
    const auto& built = measure.built;
    if (built && fit_overflow(measure, built->hideable, built->gap, built->from_end) == built->fit) return;
    window.refresh();
}

menu::MenuAction close_then_act(menu::MenuAction first, std::shared_ptr<const menu::MenuAction> then) {
    return [first = std::move(first), then = std::move(then)](gui::Window& w, gui::App& app) {
        first(w, app);
        if (then && *then) (*then)(w, app);
    };
}

gui::AnyElement OverflowRow::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement OverflowRow::render(gui::Window& window, gui::App&) {
    const auto measure = window.use_keyed_state<Measure>(id, [] { return Measure{}; });
    measure->widths.resize(items.size());
    std::vector<bool> hideable(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) hideable[i] = overflow_builder || items[i].menu_item;
    const bool from_end = start_aligned || overflow_builder;
    const OverflowFit fit = fit_overflow(*measure, hideable, gap, from_end);
    measure->built = Measure::Built{hideable, gap, from_end, fit};
    const std::string stem = id.name();

    auto outer = gui::div()
                     .relative()
                     .grow(1)
                     .shrink(1)
                     .basis(gui::percent(0))
                     .h(gui::percent(100))
                     .flex_row()
                     .items_center()
                     .justify(start_aligned ? gui::Justify::Start : gui::Justify::End);
    if (!end_x) {
        const bool any_hideable = std::find(hideable.begin(), hideable.end(), true) != hideable.end();
        std::move(outer).min_w(gui::px(any_hideable ? more_button_width : 0));
    }
    std::move(outer).child(
        measuring([measure, end_x = end_x, reserved = reserved_width](gui::Bounds b, gui::Window& w) {
            const float usable = (end_x ? *end_x - b.origin.x : b.size.width) - reserved;
            record_width(*measure, measure->available_width, usable, w);
        }));
    auto group = gui::div().id(stem + "-group").flex_row().items_center().gap(gui::px(gap));
    if (blocks_mouse) std::move(group).occlude();
    std::vector<menu::MenuItem> hidden_rows;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto wrapper = gui::div()
                           .child(std::move(items[i].element))
                           .child(measuring([measure, i](gui::Bounds b, gui::Window& w) {
                               if (i < measure->widths.size())
                                   record_width(*measure, measure->widths[i], b.size.width, w);
                           }));
        if (fit.hidden[i]) {
            if (items[i].menu_item) hidden_rows.push_back(*items[i].menu_item);
            std::move(outer).child(
                std::move(wrapper).absolute().top(gui::px(0)).left(gui::px(0)).invisible());
        } else {
            std::move(wrapper).relative();
            if (!fit.still_overflowing) std::move(wrapper).shrink(0);
            std::move(group).child(std::move(wrapper));
        }
    }
    const bool any_hidden = std::find(fit.hidden.begin(), fit.hidden.end(), true) != fit.hidden.end();
    if ((overflow_builder && any_hidden) || (!overflow_builder && !hidden_rows.empty())) {
        const std::string more(texts::current_texts<texts::UiCatalogue>().more);
        auto popover =
            gui_kit::popover(stem + "-more")
                .bare()
                .trigger([stem, more](bool open, gui::Window&, gui::App&) {
                    widgets::IconButton button{gui_kit::icon("icons/ellipsis.svg"), stem + "-more-button"};
                    button.tip = components::tooltip::TipTexts{more};
                    return menu::Trigger(std::move(button).into_element()).set_open(open).into_element();
                })
                .content([rows = std::move(hidden_rows), builder = overflow_builder, hidden = fit.hidden](
                             const gui_kit::PopoverHandle& handle, gui::Window& w, gui::App& app) {
                    const UiPalette& palette = ui_palette(app);
                    auto panel = gui::div()
                                     .track_focus(handle.focus)
                                     .p(gui::px(4))
                                     .rounded(8)
                                     .bg(palette.card)
                                     .shadow(floating_shadows(palette.dark));
                    if (!builder) {
                        std::vector<menu::MenuEntry> entries;
                        for (menu::MenuItem row : rows) {
                            row.action = std::make_shared<const menu::MenuAction>(
                                close_then_act(handle.close, row.action));
                            entries.emplace_back(std::move(row));
                        }
                        return std::move(panel).child(menu::menu_element(std::move(entries))).into_element();
                    }
                    auto custom = gui::div()
                                      .flex_row()
                                      .flex_wrap()
                                      .items_center()
                                      .gap(gui::px(8))
                                      .p(gui::px(8))
                                      .max_w(gui::px(std::min(560.0f, w.viewport_size().width - 32)))
                                      .text_color(palette.text);
                    auto elements = (*builder)(w, app);
                    for (std::size_t i = 0; i < elements.size() && i < hidden.size(); ++i) {
                        if (hidden[i]) std::move(custom).child(std::move(elements[i]));
                    }
                    return std::move(panel).child(std::move(custom)).into_element();
                });
        std::move(group).child(gui::div().flex_none().child(std::move(popover)));
    }
    std::move(outer).child(std::move(group));
    if (filler) {
        std::move(outer).child(gui::div()
                                   .grow(1)
                                   .shrink(1)
                                   .basis(gui::percent(0))
                                   .min_w(gui::px(0))
                                   .flex_row()
                                   .items_center()
                                   .child(std::move(*filler)));
    }
    return std::move(outer).into_element();
}

}  // namespace ui::components::overflow
