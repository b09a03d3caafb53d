#include "ui/components/panel_tabs.hpp"

#include <fmt/format.h>
#include <cmath>

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/view.hpp"
#include "gui_kit/popover.hpp"
#include "gui_kit/style.hpp"
#include "texts/ui_catalogue.hpp"
#include "ui/components/menu.hpp"
#include "ui/components/tooltip.hpp"
#include "ui/fit/fit_label.hpp"
#include "ui/floating.hpp"
#include "ui/focus.hpp"
#include "ui/measure.hpp"
#include "ui/palette.hpp"
#include "ui/text_preset.hpp"

namespace ui::components::tabs {
namespace {

constexpr float tab_gap = 4;
constexpr float row_padding = 12;
// Sub-pixel changes of the measured room ask for no new frame.
constexpr float width_tolerance = 0.5f;

struct WidthCell {
    std::optional<float> width;
};

float set_width(std::span<const float> widths, const std::vector<bool>& visible) {
    float sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (!visible[i]) continue;
        sum += widths[i];
        ++count;
    }
    return count ? sum + tab_gap * static_cast<float>(count - 1) : 0;
}

}  // namespace

PanelTabsFit fit_panel_tabs(std::span<const float> widths, float more_width, std::optional<float> available,
                            std::size_t selected) {
    const std::size_t n = widths.size();
    PanelTabsFit fit{std::vector<bool>(n, true), {}};
    if (!available) return fit;
    const float room = *available + 0.5f;
    if (set_width(widths, fit.visible) <= room) return fit;
    const float reserve = more_width + 18 + tab_gap;
    std::fill(fit.visible.begin(), fit.visible.end(), false);
    for (std::size_t i = 0; i < n; ++i) {
        fit.visible[i] = true;
        if (set_width(widths, fit.visible) + reserve > room) {
            fit.visible[i] = false;
            break;
        }
    }
    if (selected < n && !fit.visible[selected]) {
        fit.visible[selected] = true;
        for (std::size_t i = n; i-- > 0 && set_width(widths, fit.visible) + reserve > room;) {
            if (i != selected) fit.visible[i] = false;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!fit.visible[i]) fit.more.push_back(i);
    }
    return fit;
}

namespace {

// The tab that opens the list of the tabs left out for want of room.
gui::AnyElement more_trigger(const std::string& more_text, gui::Rgba muted, gui::Rgba text, bool open) {
    auto button = gui::div()
                      .id("more")
                      .role(gui::Role::Tab)
                      .h(gui::px(36))
                      .flex_none()
                      .p_x(gui::px(4))
                      .flex()
                      .items_center()
                      .gap(gui::px(4))
                      .border_widths({0, 0, 2, 0})
                      .border_color(gui::Rgba{0, 0, 0, 0})
                      .text_color(muted)
                      .hover(gui::style().text(text))
                      .cursor_pointer()
                      .child(gui::div()
                                 .min_w(gui::px(0))
                                 .flex()
                                 .items_center()
                                 .gap(gui::px(4))
                                 .child_text(more_text)
                                 .child(gui_kit::icon("icons/chevron-down.svg", 14)));
    button = apply_text_preset(std::move(button), text_13_18_500);
    return menu::Trigger(std::move(button).into_element()).set_open(open).into_element();
}

}  // namespace

gui::AnyElement PanelTabs::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement PanelTabs::render(gui::Window& window, gui::App& app) {
    const UiPalette& palette = ui_palette(app);
    const gui::FocusHandle focus = keyed_focus_handle(id, window, app);
    const auto cell = window.use_keyed_state<WidthCell>(id, [] { return WidthCell{}; });
    const std::string more_text(texts::current_texts<texts::UiCatalogue>().more);
    std::vector<float> widths;
    for (const auto& label : labels) widths.push_back(measure_label_width(label, window, 13, 500, 10));
    const float more_width = measure_label_width(more_text, window, 13, 500, 10);
    const PanelTabsFit fit = fit_panel_tabs(widths, more_width, cell->width, selected);

    auto measure = gui::canvas<bool>(
                       [cell](gui::Bounds bounds, gui::Window& window, gui::App&) {
                           window.prepaint_effect([&cell, bounds](gui::Window& w, gui::App&) {
                               const float width = bounds.size.width - 2 * row_padding;
                               if (!cell->width || std::fabs(width - *cell->width) > width_tolerance) {
                                   cell->width = width;
                                   w.refresh();
                               }
                           });
                           return true;
                       },
                       [](gui::Bounds, bool&, gui::Window&, gui::App&) {})
                       .absolute()
                       .size_full()
                       .prepaint_replayable();
    auto row = gui::div()
                   .id(id)
                   .role(gui::Role::TabList)
                   .track_focus(focus)
                   .w(gui::percent(100))
                   .min_w(gui::px(0))
                   .overflow_hidden()
                   .relative()
                   .flex_row()
                   .gap(gui::px(tab_gap))
                   .padding({gui::px(8), gui::px(row_padding), gui::px(0), gui::px(row_padding)})
                   .bg(palette.panel)
                   .border_widths({0, 0, 1, 0})
                   .border_color(palette.border)
                   .focus_visible(gui::style().shadow(focus_ring_shadows(palette)))
                   .on_key_down(select_on_step(selected, labels.size(), on_select))
                   .child(std::move(measure));
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!fit.visible[i]) continue;
        const bool chosen = i == selected;
        const std::optional<std::string> hint = i < hints.size() ? hints[i] : std::nullopt;
        auto tab = gui::div()
                       .id(i)
                       .role(gui::Role::Tab)
                       .selected(chosen)
                       .label(labels[i])
                       .h(gui::px(36))
                       .min_w(gui::px(40))
                       .basis(gui::px(widths[i]))
                       .shrink(1)
                       .p_x(gui::px(4))
                       .flex()
                       .items_center()
                       .justify_center()
                       .border_widths({0, 0, 2, 0})
                       .border_color(chosen ? palette.text : gui::Rgba{0, 0, 0, 0})
                       .text_color(chosen ? palette.text : palette.muted)
                       .cursor_pointer()
                       .hover(gui::style().text(palette.text))
                       .on_mouse_down(gui::MouseButton::Left,
                                      [i, on_select = on_select](const gui::MouseDownEvent&, gui::Window& w,
                                                                 gui::App& app) {
                                          if (on_select) (*on_select)(i, w, app);
                                      });
        tab = apply_text_preset(std::move(tab), text_13_18_500);
        auto content = gui::div().min_w(gui::px(0)).flex().items_center();
        if (hint) {
            std::move(tab).tooltip(tooltip::tip_tooltip({labels[i], *hint}));
            std::move(content).child(fit::truncate_text(gui::div().min_w(gui::px(0))).child_text(labels[i]));
        } else {
            std::move(content).child(fit::FitLabel{std::nullopt, "label", labels[i]});
        }
        std::move(row).child(std::move(tab).child(std::move(content)));
    }
    if (!fit.more.empty()) {
        const std::string stem = id.name();
        auto popover =
            gui_kit::popover(stem + "-more")
                .anchor(gui_kit::Anchor::TopLeft)
                .bare()
                .trigger([more_text, muted = palette.muted, text = palette.text](bool open, gui::Window&,
                                                                                 gui::App&) {
                    return more_trigger(more_text, muted, text, open);
                })
                .content([labels = labels, more = fit.more, stem, on_select = on_select](
                             const gui_kit::PopoverHandle& handle, gui::Window&, gui::App& app) {
                    std::vector<menu::MenuEntry> entries;
                    for (const std::size_t index : more) {
                        auto action = std::make_shared<const menu::MenuAction>(
                            [close = handle.close, index, on_select](gui::Window& w, gui::App& app) {
                                close(w, app);
                                if (on_select) (*on_select)(index, w, app);
                            });
                        entries.emplace_back(menu::MenuItem{fmt::format("{}-more: {}", stem, index),
                                                            labels[index], std::nullopt, action});
                    }
                    return menu::menu_popover_panel(std::move(entries), handle, app);
                });
        std::move(row).child(std::move(popover));
    }
    return std::move(row).into_element();
}

}  // namespace ui::components::tabs
