#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "gui/element.hpp"
#include "gui/element_id.hpp"
#include "gui/window.hpp"
#include "ui/components/menu.hpp"

namespace ui::components::overflow {

// An item of the row, and the menu row that stands for it once hidden.
struct OverflowItem {
    gui::AnyElement element;
    std::optional<menu::MenuItem> menu_item = std::nullopt;
};

using OverflowBuilder = std::function<std::vector<gui::AnyElement>(gui::Window&, gui::App&)>;

// A row that keeps the items that fit and puts the rest behind a "More" button, fitted by the
// widths its canvases measured in the frame before.
struct OverflowRow {
    std::vector<OverflowItem> items;
    gui::ElementId id;
    std::optional<float> end_x = std::nullopt;
    std::optional<gui::AnyElement> filler = std::nullopt;
    std::shared_ptr<const OverflowBuilder> overflow_builder = nullptr;
    float gap = 6;
    float reserved_width = 0;
    bool blocks_mouse = false;
    bool start_aligned = true;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

struct TotalWidth {
    std::size_t gaps = 0;
    float width = 0;
};

// The width the row needs with these items hidden, the "More" button's 28 px and a gap included
// when any is.
TotalWidth overflow_total_width(std::span<const std::optional<float>> widths, const std::vector<bool>& hidden,
                                float gap);

struct OverflowFit {
    std::vector<bool> hidden;
    bool still_overflowing = false;
    friend bool operator==(const OverflowFit&, const OverflowFit&) = default;
};

// What the row measured: each item's width and the room it has, absent until measured; and how the
// row was last built from them, which a new measure must change before the row is built again.
struct Measure {
    std::vector<std::optional<float>> widths;
    std::optional<float> available_width;
    struct Built {
        std::vector<bool> hideable;
        float gap = 0;
        bool from_end = false;
        OverflowFit fit;
    };
    std::optional<Built> built = std::nullopt;
};

// Hides hideable items, from the end when `from_end`, until the rest fits the measured room.
OverflowFit fit_overflow(const Measure& measure, const std::vector<bool>& hideable, float gap, bool from_end);

// Records a width into `slot`, one of `measure`'s, when it moved by more than half a pixel, and asks
// for a new frame when the row would now fit otherwise than it was built.
void record_width(Measure& measure, std::optional<float>& slot, float width, gui::Window& window);

// Runs `first`, then `then`.
menu::MenuAction close_then_act(menu::MenuAction first, std::shared_ptr<const menu::MenuAction> then);

}  // namespace ui::components::overflow
