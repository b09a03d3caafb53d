#include "ui/components/tabs.hpp"

#include <fmt/format.h>

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/view.hpp"
#include "gui_kit/style.hpp"
#include "texts/ui_catalogue.hpp"
#include "ui/components/stepping.hpp"
#include "ui/components/tooltip.hpp"
#include "ui/fit/fit_label.hpp"
#include "ui/floating.hpp"
#include "ui/focus.hpp"
#include "ui/palette.hpp"
#include "ui/text_preset.hpp"

namespace ui::components::tabs {
namespace {

gui::Div close_button(std::size_t index, const Tab& tab, bool selected, const std::string& group,
                      const std::shared_ptr<const OnIndex>& on_close, const UiPalette& palette) {
    const auto& texts = texts::current_texts<texts::UiCatalogue>();
    tooltip::TipTexts tip{std::string(texts.close_tab)};
    if (tab.unsaved) tip.description = std::string(texts.not_saved);
    tip.shortcut = "secondary-w";
    auto button = gui::div()
                      .id("close")
                      .role(gui::Role::Button)
                      .label(fmt::format("{}: {}", texts.close_tab, tab.title))
                      .size(gui::px(22))
                      .flex_none()
                      .flex()
                      .items_center()
                      .justify_center()
                      .rounded(4)
                      .relative()
                      .text_color(palette.muted)
                      .cursor_pointer()
                      .hover(gui::style().text(palette.text).bg(palette.pressed))
                      .tooltip(tooltip::tip_tooltip(std::move(tip)))
                      .on_click([index, on_close](const gui::ClickEvent&, gui::Window& w, gui::App& app) {
                          w.stop_propagation();
                          if (on_close) (*on_close)(index, w, app);
                      });
    if (tab.unsaved) {
        // Painted, not a filled box: a filled box would take the pointer from the button.
        auto dot = gui::canvas<bool>(
                       [group](gui::Bounds, gui::Window& w, gui::App&) { return !w.group_hovered(group); },
                       [color = palette.muted](gui::Bounds bounds, bool& shown, gui::Window& w, gui::App&) {
                           if (shown) w.paint_quad(gui::Quad{bounds, color, {}, {}, {4, 4, 4, 4}});
                       })
                       .prepaint_replayable();
        dot.style.width = dot.style.height = gui::px(8);
        std::move(button).child(std::move(dot));
    }
    auto icon = gui::div()
                    .absolute()
                    .inset(gui::px(0))
                    .flex()
                    .items_center()
                    .justify_center()
                    .child(gui_kit::icon("icons/x.svg", 14));
    if (!selected || tab.unsaved) std::move(icon).opacity(0).group_hover(group, gui::style().with_opacity(1));
    return std::move(button).child(std::move(icon));
}

}  // namespace

std::function<void(const gui::KeyDownEvent&, gui::Window&, gui::App&)> select_on_step(
    std::size_t selected, std::size_t count, std::shared_ptr<const OnIndex> on_select) {
    return [selected, count, on_select = std::move(on_select)](const gui::KeyDownEvent& event, gui::Window& w,
                                                               gui::App& app) {
        const auto next = changed_index(event.key, selected, count);
        if (!next || !on_select) return;
        w.stop_propagation();
        (*on_select)(*next, w, app);
    };
}

gui::AnyElement TabStrip::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement TabStrip::render(gui::Window& window, gui::App& app) {
    const UiPalette& palette = ui_palette(app);
    const gui::FocusHandle focus = keyed_focus_handle(id, window, app);
    const std::string stem = id.name();
    auto strip = gui::div()
                     .id(id)
                     .role(gui::Role::TabList)
                     .track_focus(focus)
                     .h(gui::px(36))
                     .w(gui::percent(100))
                     .min_w(gui::px(0))
                     .overflow_hidden()
                     .flex_row()
                     .items(gui::Align::End)
                     .gap(gui::px(2))
                     .p_x(gui::px(8))
                     .bg(palette.backdrop)
                     .border_widths({0, 0, 1, 0})
                     .border_color(palette.border)
                     .focus_visible(gui::style().shadow(focus_ring_shadows(palette)))
                     .on_key_down(select_on_step(selected, tabs.size(), on_select));
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const Tab& tab = tabs[i];
        const bool chosen = i == selected;
        const std::string group = fmt::format("{}-tab-{}", stem, i);
        auto element =
            gui::div()
                .id(fmt::format("{}-{}", stem, tab.key))
                .role(gui::Role::Tab)
                .label(tab.title)
                .selected(chosen)
                .group(group)
                .h(gui::px(30))
                .max_w(gui::px(220))
                .min_w(gui::px(64))
                .shrink(1)
                .padding({gui::px(0), gui::px(4), gui::px(0), gui::px(12)})
                .flex_row()
                .items_center()
                .gap(gui::px(6))
                .corner_radii({8, 8, 0, 0})
                .text_color(chosen ? palette.text : palette.muted)
                .cursor_pointer()
                .on_mouse_down(gui::MouseButton::Left, [](const gui::MouseDownEvent&, gui::Window& w,
                                                          gui::App&) { w.prevent_default(); })
                .on_click([i, on_select = on_select](const gui::ClickEvent&, gui::Window& w, gui::App& app) {
                    if (on_select) (*on_select)(i, w, app);
                });
        element = apply_text_preset(std::move(element), chosen ? text_13_18_500 : text_13_18_400);
        if (chosen) {
            std::move(element).bg(palette.panel);
        } else {
            std::move(element).hover(gui::style().text(palette.text).bg(palette.hover));
        }
        std::move(element)
            .child(fit::FitLabel{std::nullopt, "label", tab.title})
            .child(close_button(i, tab, chosen, group, on_close, palette));
        std::move(strip).child(std::move(element));
    }
    return std::move(strip).into_element();
}

}  // namespace ui::components::tabs
