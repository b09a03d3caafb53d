#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "gui/element.hpp"
#include "gui/element_id.hpp"
#include "gui/window.hpp"
#include "gui_kit/icons.hpp"
#include "ui/components/tooltip.hpp"

namespace ui::components::tool_rail {

// A tool, or a group of tools when it has alternates (theirs are not used).
struct RailTool {
    std::string id;
    std::string label;
    std::string description;
    std::optional<std::string> shortcut = std::nullopt;
    std::optional<std::string> alias = std::nullopt;
    gui_kit::IconIndex icon = 0;
    std::vector<RailTool> alternates = {};
};

struct Separator {};

using RailItem = std::variant<Separator, RailTool>;

enum class RailLabels : std::uint8_t { Shown = 0, Hidden = 1, ByInterfaceMode = 2 };

using OnSelect = std::function<void(const std::string& tool, gui::Window&, gui::App&)>;

// The column of tool buttons: one per group, a flyout of the group's tools on a right click, and
// arrow-key stepping between groups. It never changes `selected` itself.
struct ToolRail {
    std::vector<RailItem> entries;
    std::vector<gui::AnyElement> children;
    gui::ElementId id;
    std::string selected;
    std::shared_ptr<const OnSelect> on_select = nullptr;
    RailLabels labels = RailLabels::ByInterfaceMode;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

gui::AnyElement tool_rail_render(ToolRail rail, gui::Window& window, gui::App& app);

// Whether the rail shows labels: by its setting, or by the interface mode (labelled unless 1).
bool rail_labelled(RailLabels labels, gui::App& app);

// The tool a group shows (its own, or the first current alternate) and whether it is current.
struct ShownTool {
    const RailTool* tool;
    bool active;
};
ShownTool shown_tool(const RailTool& group, std::string_view selected);

// The tooltip of a group's button; groups with alternates name the right-click flyout.
tooltip::TipTexts rail_tip(const RailTool& group, const RailTool& shown);

// The group id a navigation key moves to from `selected` among the groups' own ids; none when
// `selected` is not one of them, for other keys and at the ends.
std::optional<std::string> rail_step(std::string_view key, const std::vector<std::string>& groups,
                                     std::string_view selected);

}  // namespace ui::components::tool_rail
