#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/element.hpp"
#include "gui/element_id.hpp"
#include "gui/window.hpp"

namespace ui::components::checklist {

struct ChecklistItem {
    std::string label;
    bool completed = false;
};

using OnClose = std::function<void(gui::Window&, gui::App&)>;

// The card of a guide's steps: a numbered row per step with a tick on those done, an optional hint
// under the step to do next, a close button and, once all are done, a Done button.
struct Checklist {
    std::vector<ChecklistItem> items;
    gui::ElementId id;
    std::string title;
    std::optional<std::string> hint = std::nullopt;
    std::shared_ptr<const OnClose> on_close = nullptr;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

gui::AnyElement checklist_render(Checklist checklist, gui::Window& window, gui::App& app);

// The first item not completed; none when all are (or there are none).
std::optional<std::size_t> current_row(const std::vector<ChecklistItem>& items);

}  // namespace ui::components::checklist
