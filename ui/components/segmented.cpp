#include "ui/components/segmented.hpp"

#include <algorithm>

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui_kit/style.hpp"
#include "ui/components/stepping.hpp"
#include "ui/fit/fit_label.hpp"
#include "ui/floating.hpp"
#include "ui/focus.hpp"
#include "ui/palette.hpp"
#include "ui/text_preset.hpp"

namespace ui::components::segmented {
namespace {
float side_padding(bool compact) {
    return compact ? 9.0f : 12.0f;
}
}  // namespace

float segment_min_width(const Segment& segment, bool compact) {
    float width = 2 * side_padding(compact);
    if (segment.icon) width += 16;
    if (segment.icon && segment.label) width += 6;
    if (segment.label) width += 24;
    return width;
}

float control_min_width(const std::vector<Segment>& segments, bool compact, bool wrap) {
    float segments_width = 0;
    for (const Segment& segment : segments) {
        const float width = segment_min_width(segment, compact);
        segments_width = wrap ? std::max(segments_width, width) : segments_width + width;
    }
    if (!wrap && segments.size() > 1) segments_width += 2.0f * static_cast<float>(segments.size() - 1);
    return 4 + segments_width;
}

gui::AnyElement SegmentedControl::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement SegmentedControl::render(gui::Window& window, gui::App& app) {
    const UiPalette& palette = ui_palette(app);
    const gui::FocusHandle focus = keyed_focus_handle(id, window, app);
    const std::size_t count = segments.size();
    auto track = gui::div()
                     .id(id)
                     .role(gui::Role::RadioGroup)
                     .track_focus(focus)
                     .flex_row()
                     .p(gui::px(2))
                     .gap(gui::px(2))
                     .rounded(8)
                     .bg(palette.subtle)
                     .min_w(gui::px(control_min_width(segments, compact, wrap)))
                     .focus_visible(gui::style().shadow(focus_ring_shadows(palette)))
                     .on_key_down([selected = selected, count, on_change = on_change](
                                      const gui::KeyDownEvent& event, gui::Window& w, gui::App& app) {
                         if (event.modifiers.any()) return;
                         const auto next = components::stepped_index(event.key, selected, count);
                         if (!next || *next == selected || !on_change) return;
                         w.stop_propagation();
                         (*on_change)(*next, w, app);
                     });
    if (full_width) std::move(track).w(gui::percent(100));
    if (wrap) std::move(track).flex_wrap();
    TextPreset preset = compact ? text_12_16_400 : text_13_18_500;
    preset.weight = 500;
    for (std::size_t i = 0; i < count; ++i) {
        Segment& segment = segments[i];
        const bool chosen = i == selected;
        auto cell = gui::div()
                        .id(i)
                        .role(gui::Role::RadioButton)
                        .label(segment.label     ? *segment.label
                               : segment.tooltip ? segment.tooltip->title
                                                 : "")
                        .toggled(chosen)
                        .h(gui::px(compact ? 24.0f : 28.0f))
                        .p_x(gui::px(side_padding(compact)))
                        .min_w(gui::px(segment_min_width(segment, compact)))
                        .flex_row()
                        .items_center()
                        .justify_center()
                        .gap(gui::px(6))
                        .rounded(6)
                        .whitespace_nowrap()
                        .text_color(chosen ? palette.text : palette.muted)
                        .cursor_pointer()
                        .hover(gui::style().text(palette.text))
                        .on_mouse_down(gui::MouseButton::Left,
                                       [i, chosen, focus, on_change = on_change](
                                           const gui::MouseDownEvent&, gui::Window& w, gui::App& app) {
                                           w.prevent_default();
                                           w.focus(focus);
                                           if (!chosen && on_change) (*on_change)(i, w, app);
                                       });
        cell = apply_text_preset(std::move(cell), preset);
        if (wrap) {
            std::move(cell).grow(1).shrink(0);
        } else if (full_width) {
            std::move(cell).grow(1).shrink(1).basis(gui::px(0));
        }
        if (chosen) {
            std::move(cell).bg(palette.selected_segment);
            if (!palette.dark) {
                std::move(cell).shadow({gui::BoxShadow{gui::Rgba{0, 0, 0, 0.06f}, {0, 1}, 2, 0},
                                        gui::BoxShadow{gui::Rgba{0, 0, 0, 0.05f}, {0, 0}, 0, 1}});
            }
        }
        if (segment.tooltip) std::move(cell).tooltip(tooltip::tip_tooltip(*segment.tooltip));
        if (segment.icon) {
            if (auto path = gui_kit::icon_path(*segment.icon))
                std::move(cell).child(gui::div().flex_none().child(gui_kit::icon(*path, 16)));
        }
        if (segment.label) {
            auto holder = gui::div().min_w(gui::px(0)).flex().items_center();
            if (segment.tooltip) {
                std::move(holder).child(
                    fit::truncate_text(gui::div().min_w(gui::px(0))).child_text(*segment.label));
            } else {
                std::move(holder).child(
                    fit::FitLabel{std::nullopt, "segment-label-" + std::to_string(i), *segment.label});
            }
            std::move(cell).child(std::move(holder));
        }
        std::move(track).child(std::move(cell));
    }
    return std::move(track).into_element();
}

}  // namespace ui::components::segmented
