#include "ui/components/tool_rail.hpp"

#include <algorithm>

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui_kit/popover.hpp"
#include "gui_kit/style.hpp"
#include "texts/ui_catalogue.hpp"
#include "ui/components/bounds_registry.hpp"
#include "ui/components/menu.hpp"
#include "ui/components/stepping.hpp"
#include "ui/floating.hpp"
#include "ui/focus.hpp"
#include "ui/interface_mode.hpp"
#include "ui/palette.hpp"
#include "ui/text_preset.hpp"

namespace ui::components::tool_rail {
namespace {

constexpr float labelled_width = 72;
constexpr float icon_only_width = 52;

std::vector<gui::BoxShadow> active_shadows(bool dark) {
    if (dark) return {gui::BoxShadow{gui::Rgba{1, 1, 1, 0.06f}, {0, 0}, 0, 1}};
    return {gui::BoxShadow{gui::Rgba{0, 0, 0, 0.06f}, {0, 1}, 2, 0},
            gui::BoxShadow{gui::Rgba{0, 0, 0, 0.05f}, {0, 0}, 0, 1}};
}

gui::AnyElement tool_icon(gui_kit::IconIndex icon, float size) {
    const auto path = gui_kit::icon_path(icon);
    if (!path) return gui::div().size(gui::px(size)).flex_none().into_element();
    return gui::into_any(gui_kit::icon(*path, size));
}

gui::AnyElement flyout_content(const RailTool& group, const std::shared_ptr<const OnSelect>& on_select,
                               const gui_kit::PopoverHandle& handle, gui::App& app) {
    std::vector<menu::MenuEntry> entries;
    auto add = [&](const RailTool& tool) {
        auto action = std::make_shared<const menu::MenuAction>(
            [close = handle.close, id = tool.id, on_select](gui::Window& w, gui::App& app) {
                close(w, app);
                if (on_select) (*on_select)(id, w, app);
            });
        entries.emplace_back(menu::MenuItem{tool.id, tool.label, tool.shortcut, action, tool.icon});
    };
    add(group);
    for (const RailTool& alternate : group.alternates) add(alternate);
    return menu::menu_popover_panel(std::move(entries), handle, app);
}

}  // namespace

bool rail_labelled(RailLabels labels, gui::App& app) {
    if (labels == RailLabels::ByInterfaceMode) return interface_mode(app) != 1;
    return labels == RailLabels::Shown;
}

ShownTool shown_tool(const RailTool& group, std::string_view selected) {
    if (group.id == selected) return {&group, true};
    for (const RailTool& alternate : group.alternates) {
        if (alternate.id == selected) return {&alternate, true};
    }
    return {&group, false};
}

tooltip::TipTexts rail_tip(const RailTool& group, const RailTool& shown) {
    tooltip::TipTexts tip{shown.label, shown.description, shown.shortcut, shown.alias};
    if (!group.alternates.empty()) {
        tip.description =
            shown.description + " " + std::string(texts::current_texts<texts::UiCatalogue>().more_tools_hint);
    }
    return tip;
}

std::optional<std::string> rail_step(std::string_view key, const std::vector<std::string>& groups,
                                     std::string_view selected) {
    const auto at = std::find(groups.begin(), groups.end(), selected);
    if (at == groups.end()) return std::nullopt;
    const auto target = changed_index(key, static_cast<std::size_t>(at - groups.begin()), groups.size());
    if (!target) return std::nullopt;
    return groups[*target];
}

gui::AnyElement ToolRail::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement ToolRail::render(gui::Window& window, gui::App& app) {
    return tool_rail_render(std::move(*this), window, app);
}

gui::AnyElement tool_rail_render(ToolRail rail, gui::Window& window, gui::App& app) {
    const UiPalette& palette = ui_palette(app);
    const bool labelled = rail_labelled(rail.labels, app);
    const gui::FocusHandle focus = keyed_focus_handle(rail.id, window, app);
    std::vector<std::string> groups;
    for (const RailItem& entry : rail.entries) {
        if (const auto* tool = std::get_if<RailTool>(&entry)) groups.push_back(tool->id);
    }
    auto column = gui::div()
                      .id(rail.id)
                      .role(gui::Role::Toolbar)
                      .track_focus(focus)
                      .flex_col()
                      .items_center()
                      .w(gui::px(labelled ? labelled_width : icon_only_width))
                      .h(gui::percent(100))
                      .flex_none()
                      .p_y(gui::px(8))
                      .gap(gui::px(2))
                      .bg(palette.panel)
                      .border_widths({0, 1, 0, 0})
                      .border_color(palette.border)
                      .focus_visible(gui::style().shadow(focus_ring_shadows(palette)))
                      .on_key_down([groups, selected = rail.selected, on_select = rail.on_select](
                                       const gui::KeyDownEvent& e, gui::Window& w, gui::App& app) {
                          const auto target = rail_step(e.key, groups, selected);
                          if (!target) return;
                          w.stop_propagation();
                          if (on_select) (*on_select)(*target, w, app);
                      });

    const std::string stem = rail.id.name();
    for (const RailItem& entry : rail.entries) {
        const auto* group = std::get_if<RailTool>(&entry);
        if (!group) {
            std::move(column).child(
                gui::div().w(gui::px(24)).h(gui::px(1)).flex_none().m_y(gui::px(6)).bg(palette.border));
            continue;
        }
        const auto [shown, active] = shown_tool(*group, rail.selected);
        const gui::Rgba color = active ? palette.accent_text : palette.muted;
        const std::string button_id = stem + "-" + group->id;
        auto button =
            gui::div()
                .id(button_id)
                .role(gui::Role::Button)
                .label(shown->label)
                .toggled(active)
                .relative()
                .flex_col()
                .items_center()
                .justify_center()
                .gap(gui::px(2))
                .rounded(8)
                .flex_none()
                .text_color(color)
                .cursor_pointer()
                .tooltip(tooltip::tip_tooltip(rail_tip(*group, *shown)))
                .on_mouse_down(gui::MouseButton::Left, [](const gui::MouseDownEvent&, gui::Window& w,
                                                          gui::App&) { w.prevent_default(); })
                .on_click([id = shown->id, on_select = rail.on_select](const gui::ClickEvent&, gui::Window& w,
                                                                       gui::App& app) {
                    if (on_select) (*on_select)(id, w, app);
                });
        if (labelled) {
            std::move(button).w(gui::px(64)).min_h(gui::px(52)).p_y(gui::px(6));
        } else {
            std::move(button).size(gui::px(40));
        }
        if (active) {
            std::move(button).bg(palette.card).shadow(active_shadows(palette.dark));
        } else {
            std::move(button).hover(gui::style().bg(palette.hover).text(palette.text));
        }
        std::move(button)
            .child(bounds_publisher("tool: " + shown->id))
            .child(tool_icon(shown->icon, labelled ? 20 : 18));
        if (labelled) {
            auto label = apply_text_preset(gui::div(), text_12_16_400)
                             .line_height(gui::px(14))
                             .w(gui::percent(100))
                             .min_w(gui::px(0))
                             .p_x(gui::px(2))
                             .text_align(gui::TextAlign::Center)
                             .overflow_hidden()
                             .line_clamp(2)
                             .text_ellipsis();
            if (active) std::move(label).text_color(palette.text);
            std::move(button).child(std::move(label).child_text(shown->label));
        } else if (!group->alternates.empty()) {
            std::move(button).child(gui::div()
                                        .absolute()
                                        .right(gui::px(4))
                                        .bottom(gui::px(4))
                                        .size(gui::px(4))
                                        .rounded(9999)
                                        .bg(palette.faint));
        }
        if (group->alternates.empty()) {
            std::move(column).child(std::move(button));
            continue;
        }
        auto shared_button = std::make_shared<gui::Div>(std::move(button));
        std::move(column).child(
            gui_kit::popover(button_id + "-flyout")
                .mouse_button(gui::MouseButton::Right)
                .at_pointer()
                .bare()
                .trigger([shared_button](bool open, gui::Window&, gui::App&) {
                    return menu::Trigger(std::move(*shared_button).into_element())
                        .set_open(open)
                        .into_element();
                })
                .content([group = *group, on_select = rail.on_select](const gui_kit::PopoverHandle& handle,
                                                                      gui::Window&, gui::App& app) {
                    return flyout_content(group, on_select, handle, app);
                }));
    }
    return std::move(column).children(std::move(rail.children)).into_element();
}

}  // namespace ui::components::tool_rail
