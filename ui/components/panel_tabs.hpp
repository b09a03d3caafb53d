#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gui/element_id.hpp"
#include "gui/window.hpp"
#include "ui/components/tabs.hpp"

namespace ui::components::tabs {

// The tabs at the head of a side panel: as many as fit, the current one always among them, the
// rest under "More". Fitted against the width the row measured in the frame before.
struct PanelTabs {
    std::vector<std::string> labels;
    std::vector<std::optional<std::string>> hints;  // by index; may be shorter than the labels
    gui::ElementId id;
    std::size_t selected = 0;
    std::shared_ptr<const OnIndex> on_select = nullptr;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

struct PanelTabsFit {
    std::vector<bool> visible;
    std::vector<std::size_t> more;  // the hidden tabs in index order; empty: no "More" button
};

// Which tabs show, from their widths, the width of "More" and the room measured last frame
// (nothing before the first measurement: every tab shows).
PanelTabsFit fit_panel_tabs(std::span<const float> widths, float more_width, std::optional<float> available,
                            std::size_t selected);

}  // namespace ui::components::tabs
