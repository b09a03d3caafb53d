#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/element_id.hpp"
#include "gui/events.hpp"
#include "gui/window.hpp"

namespace ui::components::tabs {

struct Tab {
    std::string key;
    std::string title;
    bool unsaved = false;
};

using OnIndex = std::function<void(std::size_t, gui::Window&, gui::App&)>;

// The key handler of a row of tabs: a step to another tab asks `on_select` for it and goes no
// further; every other key goes on.
std::function<void(const gui::KeyDownEvent&, gui::Window&, gui::App&)> select_on_step(
    std::size_t selected, std::size_t count, std::shared_ptr<const OnIndex> on_select);

// The document tabs of an editor window. It reports the tab asked for or asked to close; the
// caller keeps the selection.
struct TabStrip {
    std::vector<Tab> tabs;
    gui::ElementId id;
    std::size_t selected = 0;
    std::shared_ptr<const OnIndex> on_select = nullptr;
    std::shared_ptr<const OnIndex> on_close = nullptr;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

}  // namespace ui::components::tabs
