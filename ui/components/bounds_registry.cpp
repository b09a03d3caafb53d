#include "ui/components/bounds_registry.hpp"

#include <iterator>

#include "gui/elements.hpp"

namespace ui::components {

BoundsRegistry& bounds_registry(gui::App& app) {
    if (!app.has_global<BoundsRegistry>()) app.set_global(BoundsRegistry{});
    return app.global<BoundsRegistry>();
}

void record_bounds(std::string_view name, gui::Bounds bounds, gui::Window& window, gui::App& app) {
    bounds_registry(app).entries.insert_or_assign(BoundsRegistry::Key{window.id(), std::string(name)},
                                                  bounds);
}

std::optional<gui::Bounds> target_bounds(gui::Window& window, std::string_view name, gui::App& app) {
    const auto& entries = bounds_registry(app).entries;
    const auto it = entries.find(BoundsRegistry::Key{window.id(), std::string(name)});
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

void clear_window_bounds(gui::Window& window, gui::App& app) {
    std::erase_if(bounds_registry(app).entries,
                  [id = window.id()](const auto& entry) { return entry.first.window == id; });
}

void request_reveal(std::optional<std::string_view> name, gui::Window& window, gui::App& app) {
    auto& reveals = bounds_registry(app).reveals;
    if (name) {
        reveals.insert_or_assign(window.id(), std::string(*name));
        window.refresh();
    } else {
        reveals.erase(window.id());
    }
}

gui::AnyElement bounds_publisher(std::string name) {
    auto layer = gui::canvas<int>(
        [name = std::move(name)](gui::Bounds bounds, gui::Window& window, gui::App&) {
            window.prepaint_effect([&name, bounds](gui::Window& w, gui::App& app) {
                record_bounds(name, bounds, w, app);
                auto& reveals = bounds_registry(app).reveals;
                if (const auto it = reveals.find(w.id()); it != reveals.end() && it->second == name) {
                    reveals.erase(it);
                    w.scroll_into_view(bounds);
                }
            });
            return 0;
        },
        [](gui::Bounds, int&, gui::Window&, gui::App&) {});
    return std::make_unique<gui::Canvas<int>>(std::move(layer).absolute().size_full().prepaint_replayable());
}

}  // namespace ui::components
