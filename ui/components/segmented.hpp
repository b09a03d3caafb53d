#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/element_id.hpp"
#include "gui/window.hpp"
#include "gui_kit/icons.hpp"
#include "ui/components/tooltip.hpp"

namespace ui::components::segmented {

struct Segment {
    std::optional<std::string> label = std::nullopt;
    std::optional<tooltip::TipTexts> tooltip = std::nullopt;
    std::optional<gui_kit::IconIndex> icon = std::nullopt;
};

using OnChange = std::function<void(std::size_t, gui::Window&, gui::App&)>;

// Mutually exclusive choices as segments in a track, the selected one raised. The caller keeps the
// selection; a press on a segment, or the arrows, Home and End once focused, ask to change it.
struct SegmentedControl {
    std::vector<Segment> segments;
    gui::ElementId id;
    std::size_t selected = 0;
    std::shared_ptr<const OnChange> on_change = nullptr;
    bool compact = false;
    bool full_width = false;
    bool wrap = false;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

// The room a segment needs, and the control: 4 px of track plus the segments (and their 2 px gaps,
// or only the widest when they wrap).
float segment_min_width(const Segment& segment, bool compact);
float control_min_width(const std::vector<Segment>& segments, bool compact, bool wrap);

}  // namespace ui::components::segmented
