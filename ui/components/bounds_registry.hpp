#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/geometry.hpp"
#include "gui/window.hpp"

namespace ui::components {

// Where named elements were last painted, per window, for views that point at them (the tour).
struct BoundsRegistry {
    struct Key {
        gui::WindowId window = 0;
        std::string name;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<std::string>{}(key.name) ^
                   (std::hash<gui::WindowId>{}(key.window) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<Key, gui::Bounds, KeyHash> entries;
    // Per window, the name whose element is brought into view when next prepared.
    std::unordered_map<gui::WindowId, std::string> reveals;
};

// The App's registry, created empty on first use.
BoundsRegistry& bounds_registry(gui::App& app);

// Puts (window, name) -> bounds, replacing what that key held.
void record_bounds(std::string_view name, gui::Bounds bounds, gui::Window& window, gui::App& app);

// What (window, name) last recorded; none before its element was painted.
std::optional<gui::Bounds> target_bounds(gui::Window& window, std::string_view name, gui::App& app);

// Forgets the window's entries, keeping other windows'.
void clear_window_bounds(gui::Window& window, gui::App& app);

// Asks the scrolling box around the element published as `name` to bring it into view when it is
// next prepared; replaces the window's earlier ask. None: forgets the window's ask.
void request_reveal(std::optional<std::string_view> name, gui::Window& window, gui::App& app);

// An invisible layer covering its parent that records the parent's bounds under `name` each
// time it is prepared, and brings the parent into view when asked.
gui::AnyElement bounds_publisher(std::string name);

}  // namespace ui::components
